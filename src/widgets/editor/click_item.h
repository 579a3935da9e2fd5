#pragma once

#include "widgets/layout/box_decoration.h"
#include "widgets/list/list_sheet.h"
#include "widgets/theme/theme.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <type_traits>

class ExIcon;
class ExIconButton;
class QHBoxLayout;
class SuperRichText;

// An area that calls its action on a left click that ends inside it; presses its children take
// stay theirs.
class ClickArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClickArea(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool pressed() const { return m_pressed; }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// A labelled row of the filters and detail pages that shows a value and reacts to a tap: the
// title column (title and subtitle), then the value area (a text button with the value or the
// hint) ending in the arrow, a clear button or the caller's trailing widget. It keeps no value
// of its own; the owner sets the new value after a change.
class ClickItem : public QWidget
{
    Q_OBJECT

public:
    // The room the value area keeps when the title column is narrowed to fit.
    static constexpr int kValueMinWidth = 100;
    static constexpr int kDefaultHeight = 50;
    static constexpr int kArrowGlyph = 0xE70C;
    static constexpr int kClearGlyph = 0xE700;
    static constexpr int kArrowBoxWidth = 35;
    static constexpr double kGlyphSize = 20;

    struct Params
    {
        std::function<void()> onTap; // the title, the value and the arrow
        std::function<void()> onClear;
        QString title;
        std::optional<QString> value;
        QWidget *valueWidget = nullptr; // shown instead of the value text; the row takes ownership
        Qt::Alignment textAlign = Qt::AlignLeft;
        int subtitleMaxLines = 2;
        std::optional<QString> hint; // none: "请选择"
        QString subtitle;
        std::optional<BoxBorder> border;
        QMargins padding;
        std::optional<int> height;              // of the row and the value area; none: the value area is 50
        TextStyle titleStyle;                   // without a colour: the theme's text colour
        std::optional<TextStyle> valueStyle;    // none: TST::smallPrimaryBold
        QWidget *leading = nullptr;             // before the title; the row takes ownership
        int titleWidth = 100;                   // at most the row's width less 100
        std::optional<TextStyle> subtitleStyle; // none: grey 0xFFA5A5A5, 11
        QWidget *trailing = nullptr;            // instead of the arrow; the row takes ownership
        bool canClear = false;                  // a non-empty value shows the clear button
    };

    explicit ClickItem(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    // Changes the owner makes between two builds.
    void setValue(std::optional<QString> value);
    void setOnTap(std::function<void()> onTap) { m_params.onTap = std::move(onTap); }

    QWidget *titleColumn() const { return m_titleColumn; }
    QWidget *valueArea() const { return m_valueArea; }
    // The value text, or nullptr while a value widget is shown.
    SuperRichText *valueText() const { return m_valueText; }
    // The style the value text is drawn in: the value's, or the hint's.
    const TextStyle &valueTextStyle() const { return m_valueStyle; }
    // What the end of the value area shows now; nullptr for the ones not shown.
    ExIconButton *clearButton() const { return m_clear; }
    ExIcon *arrow() const { return m_arrow; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildValue();
    void buildEnd();
    void fitTitleColumn();
    void tap();

    Params m_params;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_titleColumn = nullptr;
    QWidget *m_valueArea = nullptr;
    QHBoxLayout *m_valueRow = nullptr;
    SuperRichText *m_valueText = nullptr;
    TextStyle m_valueStyle;
    QWidget *m_end = nullptr;
    ExIconButton *m_clear = nullptr;
    ExIcon *m_arrow = nullptr;
};

// The text an item of a choice list is shown with: a text as it is, a number in its shortest
// form, an absent optional as "", anything else by its toString().
template <typename T> QString clickSelectItemText(const T &item)
{
    if constexpr (std::is_convertible_v<T, QString>)
        return QString(item);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(item);
    else
        return item.toString();
}

template <typename T> QString clickSelectItemText(const std::optional<T> &item)
{
    return item ? clickSelectItemText(*item) : QString();
}

// The list entry of a choice sheet: the item's text, bold in the primary colour with a check
// glyph when it is the current choice.
QWidget *clickSelectEntry(const QString &text, bool selected);

// A ClickItem whose tap opens a list of items from the bottom and hands the chosen index to
// onSelected; a sheet closed without a choice calls nothing.
template <typename T> class ClickSelectItem : public ClickItem
{
public:
    struct Params
    {
        std::function<void(int)> onSelected;
        QString title;
        Qt::Alignment textAlign = Qt::AlignLeft;
        int subtitleMaxLines = 2;
        QString subtitle;
        QMargins padding;
        std::optional<int> height;
        TextStyle titleStyle;
        int titleWidth = 100;
        std::optional<TextStyle> subtitleStyle;
        std::optional<QString> value; // the text of the current choice
        std::optional<QString> hint;  // shown without a value; none: "请选择"
        QWidget *valueWidget = nullptr;
        QList<T> items;
        std::optional<int> selectedIndex;
        std::function<QWidget *(const T &item, int index)> itemBuilder; // none: the standard entry
    };

    static constexpr double kValueSize = 13.6;

    explicit ClickSelectItem(Params params, QWidget *parent = nullptr)
        : ClickItem(itemParams(params), parent), m_select(std::move(params))
    {
        setOnTap([this] { open(); });
    }

    const Params &selectParams() const { return m_select; }
    // The choice the owner sets after onSelected.
    void setSelected(std::optional<int> index, std::optional<QString> value)
    {
        m_select.selectedIndex = index;
        m_select.value = value;
        setValue(std::move(value));
    }

    // Opens the list; completes when it closes.
    QCoro::Task<void> open()
    {
        const QPointer<ClickItem> self(this);
        const QList<T> items = m_select.items;
        const auto builder = m_select.itemBuilder;
        const std::optional<int> selected = m_select.selectedIndex;
        ListSheetArgs args;
        args.itemCount = int(items.size());
        args.padding = QMargins(0, 10, 0, 10);
        args.scrollToIndex = selected;
        args.builder = [items, builder, selected](int index) -> QWidget * {
            const T &item = items.at(index);
            if (builder)
                return builder(item, index);
            return clickSelectEntry(clickSelectItemText(item), selected == index);
        };
        const std::optional<int> index = co_await showListSheet(SheetPosition::bottom, std::move(args));
        if (!self || !index)
            co_return;
        // The callback may rebuild or close the owner.
        const auto onSelected = m_select.onSelected;
        if (onSelected)
            onSelected(*index);
    }

private:
    static ClickItem::Params itemParams(const Params &p)
    {
        ClickItem::Params out;
        out.title = p.title;
        out.textAlign = p.textAlign;
        out.subtitleMaxLines = p.subtitleMaxLines;
        out.subtitle = p.subtitle;
        out.padding = p.padding;
        out.height = p.height;
        out.titleStyle = p.titleStyle;
        out.titleWidth = p.titleWidth;
        out.subtitleStyle = p.subtitleStyle;
        out.value = p.value;
        out.hint = p.hint;
        out.valueWidget = p.valueWidget;
        out.valueStyle = TextStyle{kValueSize, QFont::Bold, currentTheme().general.indicator};
        out.canClear = false;
        return out;
    }

    Params m_select;
};
