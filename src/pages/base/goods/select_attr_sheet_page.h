#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class ExIconButton;
class MousePanScrollView;
class QGridLayout;
class SelectButton;

// The sheet in which the values of one attribute type are picked for the goods being edited. The
// choices live only in the values on show: every load (at the start and after each search) takes
// them again from the list the sheet was given. New values and new names go to the server at
// once, so they stay even when the sheet is left without confirming.
class SelectAttrSheetPage : public QWidget
{
    Q_OBJECT
public:
    // One goods carries at most this many values of one type.
    static constexpr int kMaxChosen = 30;
    static constexpr int kDialogWidth = 600;
    static constexpr int kValueMaxWidth = 120;
    static constexpr int kColumns = 4;

    SelectAttrSheetPage(AttrTypeData type, QList<AttrData> chosen, QWidget *parent = nullptr);
    ~SelectAttrSheetPage() override;

    // Opens the sheet in a dialog 600 wide that a tap outside closes; the values chosen (maybe
    // none), or nothing when it was left without a choice.
    static QCoro::Task<std::optional<QList<AttrData>>> select(AttrTypeData type, QList<AttrData> chosen);

    // Asks for the name of a new value of the type: the trimmed name, or none when the user gave
    // up or typed only blanks. Every picker that adds attribute values asks this way.
    static QCoro::Task<std::optional<QString>> askNewValueName(AttrTypeData type);

    // Loads the values of the type (with the search text when there is one) and takes their
    // choice from what is chosen so far: a search never drops a choice.
    QCoro::Task<void> loadAttrList();
    // Every chosen value: those on show, in their order, then those a search hides.
    QList<AttrData> chosenNow() const;

    const QList<AttrData> &values() const { return m_values; }
    const QString &searchText() const { return m_searchText; }
    bool isLoading() const { return m_loading; }
    // The value buttons as shown now, in the order of the values.
    const QList<SelectButton *> &valueButtons() const { return m_buttons; }

private:
    void redraw();
    void tapValue(int index);
    QCoro::Task<void> renameValue(qint64 id);
    QCoro::Task<void> addValue();
    QCoro::Task<void> search();
    void invertAll();
    void clearAll();
    void confirm();
    void closeWith(const QList<AttrData> &values);
    QWidget *buildHead();

    AttrTypeData m_type;
    // What is chosen as of the last load; the values on show carry the changes since.
    QList<AttrData> m_chosen;
    QList<AttrData> m_values;
    QString m_searchText;
    bool m_loading = false;
    int m_loadSerial = 0;
    MousePanScrollView *m_view = nullptr;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<SelectButton *> m_buttons;
};
