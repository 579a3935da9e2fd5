#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ExCheckBox;
class QLabel;

// A row of labelled check boxes over a list of texts, single or multiple choice. The chosen
// indexes are taken from the caller at the start (and by showSelected); after that the row keeps
// them and reports the whole list after every change.
class CheckBoxList : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<int> initialIndex;           // the one chosen at first without selectedIndexes
        std::optional<QList<int>> selectedIndexes; // chosen at first
        std::function<void(const QList<int> &)> onChanged;
        QStringList items;
        QStringList tooltips;                // an item past its end has none
        TextStyle textStyle;                 // its colour is the colour of unchosen labels
        std::optional<QColor> selectedColor; // none: the primary colour
        QWidget *title = nullptr;            // owned; shown before the boxes
        double titleWidth = 0;
        std::optional<double> height; // of the row of boxes
        bool multiple = false;
        std::optional<QMargins> itemPadding;
        std::optional<double> boxSize;
    };

    explicit CheckBoxList(Params params, QWidget *parent = nullptr);

    const QList<int> &selectedIndexes() const { return m_selectIndexList; }
    // Shows indexes as the chosen ones, as if ticked, without reporting them: the owner already
    // goes by them (a view made again keeps the user's ticks).
    void showSelected(QList<int> indexes);
    ExCheckBox *item(int index) const { return m_items.value(index); }
    QLabel *label(int index) const { return m_labels.value(index); }

private:
    void toggle(int index);
    void refresh();
    QColor selectedColor() const;

    Params m_params;
    QList<int> m_selectIndexList;
    QList<ExCheckBox *> m_items;
    QList<QLabel *> m_labels;
};
