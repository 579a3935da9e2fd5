#pragma once

#include "model/print_model.h"
#include "print/pdf_preview_raster.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>

class ExIconButton;
class MousePanScroll;
class QLabel;
class QScrollArea;

// Sizes and colours of the PDF preview, from the theme in force.
struct PdfPreviewStyle
{
    QColor background;
    QColor loadingText;
    QColor card;
    QColor cardShadow;
    QColor errorFill;
    QColor errorText;
    QColor changeButton; // amber
    QColor buttonIcon;
    QColor closeButton;
    QColor zoomButton;
    int columnPadding = 20; // above and below the page column
    int cardGap = 20;       // above and below each card
    int cardSide = 10;      // left and right of each card, before the scrollbar's width
    int scrollBar = 12;
    qreal cardRadius = 5;
    qreal shadowBlur = 5;
    qreal shadowDown = 3;
    int buttonSize = 50;
    int buttonRight = 10;
    int buttonTops[4] = {15, 75, 135, 195};
    qreal loadingTextSize = 16;
    qreal errorTextSize = 14;

    static PdfPreviewStyle fromTheme();

    // A round floating button of the preview's column: an icon glyph, or the text widget given
    // (taken over by the button), on fill, with the card's shadow.
    ExIconButton *floatingButton(const QString &name, std::optional<int> icon, QWidget *text, QColor fill,
                                 const QString &tooltip, std::function<void()> onPressed,
                                 QWidget *parent = nullptr) const;
};

// The preview side of a print window: on the preview's background, the loading text filling it or
// the scrolling column centred (as wide as it asks, at most the area), and the floating buttons at
// its top right, one under the other.
class PrintPreviewArea : public QWidget
{
public:
    explicit PrintPreviewArea(const QString &objectName, QWidget *parent = nullptr);

    QLabel *loading = nullptr;
    QWidget *column = nullptr;
    QList<QWidget *> buttons;

    // Places the parts again; the area does so itself on every resize.
    void place();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// One rasterised page: a white card with a soft shadow whose image fills its width, keeping the
// image's aspect ratio.
class PdfPreviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit PdfPreviewPage(QImage image, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    void setImage(QImage image);
    // The card's rectangle inside the page's own, and the height of the page at a width.
    QRect cardRect() const;
    int heightAt(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    PdfPreviewStyle m_style;
};

// A finished PDF document on screen: its pages as a column of images over a dark area, with
// buttons down the right edge to close, zoom in, zoom out and change what is printed. The owner
// hands in the bytes and the page format, and asks for a new raster after it built new bytes.
class PdfPreviewCustom : public QWidget, public PdfPreviewRaster
{
    Q_OBJECT
public:
    struct Params
    {
        PrintPageFormat pageFormat;
        QByteArray pdfBytes;
        // Run by the button "修改\n模板".
        std::function<void()> onChange;
        // None: the toolkit's PDF rasteriser.
        std::shared_ptr<PdfRasteriser> rasteriser;
    };

    static constexpr double kStartScale = 0.7;
    static constexpr double kScaleStep = 1.2;
    // Zooming in stops above this scale, zooming out below the other.
    static constexpr double kZoomInUpTo = 1.3;
    static constexpr double kZoomOutDownTo = 0.3;
    static constexpr double kDoubleTapNear = 1.5;
    static constexpr double kDoubleTapFar = 0.3;

    explicit PdfPreviewCustom(Params params, QWidget *parent = nullptr);
    ~PdfPreviewCustom() override;

    // New bytes and page format; they are shown after the next raster. The zoom goes back to its
    // start.
    void setInputs(const PrintPageFormat &pageFormat, const QByteArray &pdfBytes);
    void setOnChange(std::function<void()> onChange);

    double scale() const { return m_scale; }
    const QList<PdfPreviewPage *> &pages() const { return m_pages; }
    // The scrolling page column, and the scroll area inside it.
    QWidget *column() const;
    QScrollArea *scrollArea() const { return m_area; }

protected:
    QByteArray rasterBytes() const override { return m_params.pdfBytes; }
    PrintPageFormat rasterFormat() const override { return m_params.pageFormat; }
    const QWidget *rasterScreen() const override { return this; }
    void takePage(int n, const QImage &image) override;
    void keepPages(int count) override;
    void rasterRedraw() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void zoomIn();
    void zoomOut();
    void doubleTap();
    void setScale(double scale);
    void layoutColumn();
    void placeButtons();
    void placeErrorPanel();

    Params m_params;
    PdfPreviewStyle m_style;
    double m_scale = kStartScale;
    bool m_shownOnce = false;
    QList<PdfPreviewPage *> m_pages;
    QScrollArea *m_area = nullptr;
    QWidget *m_column = nullptr;
    MousePanScroll *m_scroll = nullptr;
    QLabel *m_loading = nullptr;
    QLabel *m_errorPanel = nullptr;
    QList<ExIconButton *> m_buttons;
};
