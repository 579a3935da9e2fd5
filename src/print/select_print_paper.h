#pragma once

#include "model/print_model.h"
#include "widgets/editor/click_item.h"
#include "widgets/paint/custom_painter.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class ExCheckBox;
class QPushButton;
class SliderBarVert;
class SuperRichText;

// A sheet of continuous paper in strokes only: its frame, the two lines inside the tractor
// strips, the cuts between `count` equal parts and the tractor holes down both edges.
class DrawPrintPage : public CustomPainter
{
public:
    DrawPrintPage(QColor color, int count, double lineScale);

    void paint(QPainter &p, const QSizeF &size) const override;

    QColor color;
    int count = 1;
    double lineScale = 1; // factor of every line width
};

// The selectable sketch of a sheet in 1, 2 or 3 equal parts with its caption under it; a tap
// anywhere on it calls onTap.
class DivPrintPageWidget : public ClickArea
{
    Q_OBJECT

public:
    struct Params
    {
        int count = 1;
        bool selected = false;
        std::function<void()> onTap;
    };

    static constexpr int kWidth = 64;
    static constexpr int kSheetHeight = 80;
    static constexpr int kCaptionHeight = 22;

    explicit DivPrintPageWidget(Params params, QWidget *parent = nullptr);

    int count() const { return m_count; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // "一等分", "二等分", or "三等分" for any other count.
    QString caption() const;
    // The colour and line factor the sheet is drawn with now, and the caption's style.
    DrawPrintPage sheetPainter() const;
    TextStyle captionStyle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 1;
    bool m_selected = false;
};

// The page setup panel of the print windows. It keeps nothing of its own: every change is made
// in place on the paper type it shows, one of the shared PAGE_TYPES entries, and then handed to
// onChange; choosing another paper hands over that paper's entry untouched, and the owner shows
// it with setPageType when it takes it.
class SelectPrintPaper : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        PrintPageType *pageType = nullptr; // one of PAGE_TYPES(); none shows a disabled panel
        bool showAll = false;              // the division mode and page number rows too
        std::function<void(PrintPageType &)> onChange;
    };

    enum Margin
    {
        Left,
        Right,
        Top,
        Bottom
    };

    static constexpr double kMaxMargin = 60;

    explicit SelectPrintPaper(Params params, QWidget *parent = nullptr);

    PrintPageType *pageType() const { return m_pageType; }
    // The owner's redraw: shows the values of pageType.
    void setPageType(PrintPageType *pageType);

    // The labels of the division modes and page-number positions, by value.
    static QStringList modeLabels();
    static QStringList pageNoLabels();

    ClickArea *paperButton() const { return m_paperButton; }
    SuperRichText *paperTitle() const { return m_paperTitle; }
    SliderBarVert *marginSlider(Margin side) const { return m_margins[side]; }
    // Empty without showAll.
    const QList<ExCheckBox *> &modeBoxes() const { return m_modeBoxes; }
    DivPrintPageWidget *divSketch(int count) const { return m_divs.value(count - 1); }
    QPushButton *portraitButton() const { return m_portrait; }
    QPushButton *landscapeButton() const { return m_landscape; }
    // Null without showAll.
    ClickSelectItem<QString> *pageNoItem() const { return m_pageNo; }

private:
    double &margin(Margin side) const;
    void refresh();
    // The paper type changed in place: shown anew, then told to the owner.
    void changed();
    QCoro::Task<void> choosePaper();
    void marginReleased(Margin side, double value);
    void modeTapped(int mode);
    void divTapped(int count);
    void portraitTapped();
    void landscapeTapped();
    void pageNoChosen(int position);

    Params m_params;
    PrintPageType *m_pageType = nullptr;
    ClickArea *m_paperButton = nullptr;
    SuperRichText *m_paperTitle = nullptr;
    std::array<SliderBarVert *, 4> m_margins{};
    QList<ExCheckBox *> m_modeBoxes;
    QList<DivPrintPageWidget *> m_divs;
    QPushButton *m_portrait = nullptr;
    QPushButton *m_landscape = nullptr;
    ClickSelectItem<QString> *m_pageNo = nullptr;
};
