#pragma once

#include "entity/base/goods_class_entity.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class MousePanScrollView;
class QVBoxLayout;

// The entries of the class side bar in display order: the opened classes' descendants stand right
// after them. Each entry keeps a serial of its own, so that an answer that comes late finds the
// entry that asked for it, or learns that it is gone.
class ClassSideList
{
public:
    struct Entry
    {
        GoodsClassData data;
        quint64 serial = 0;
    };

    const std::vector<Entry> &entries() const { return m_entries; }
    // "全部" (id 0) followed by the top-level classes; nothing is selected.
    void reset(const QList<GoodsClassData> &top, const QString &allName);
    // The index of the entry with a serial, or -1.
    int indexOf(quint64 serial) const;
    // Shows children under the entry, indented one level more, and marks it opened; replaces
    // what was shown under it before. An empty list changes nothing.
    void open(int index, const QList<GoodsClassData> &children);
    // Removes the entry's descendants and marks it not opened.
    void close(int index);

    std::optional<quint64> selected() const { return m_selected; }
    void select(quint64 serial) { m_selected = serial; }
    const Entry *selectedEntry() const;

private:
    void removeDescendants(int index);

    std::vector<Entry> m_entries;
    std::optional<quint64> m_selected;
    quint64 m_nextSerial = 1;
};

// The narrow class list of the phone goods pickers: "全部" and the top-level classes; a tap on a
// class loads its children and shows them indented under it with connector lines, a second tap
// closes it. The owner is told the selected class. The system back key first returns the list to
// "全部" and then leaves the page.
class GoodsClassSideBar : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void(const GoodsClassData &)> onChanged;
        std::optional<QColor> selectedColor; // none: the primary colour
        int width = 90;
    };

    static constexpr int kEntryWidth = 90;

    explicit GoodsClassSideBar(Params params, QWidget *parent = nullptr);
    ~GoodsClassSideBar() override;

    const ClassSideList &list() const { return m_list; }
    // The entry widget of a shown entry, by index.
    QWidget *entryWidget(int index) const;
    MousePanScrollView *scrollView() const { return m_view; }

    // What the back key does; answers whether the side bar kept the page.
    bool back();

Q_SIGNALS:
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> initGoodsClass();
    void tap(quint64 serial);
    QCoro::Task<void> loadGoodsClass(quint64 serial);
    void tellOwner();
    void redraw();

    Params m_params;
    ClassSideList m_list;
    MousePanScrollView *m_view = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_entryWidgets;
};
