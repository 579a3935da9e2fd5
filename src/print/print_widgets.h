#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_model.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// How the pieces of print rows are drawn: into a PDF or on screen. Lengths are points in the PDF
// and logical pixels on screen; one character unit is fontSize / 2 wide.
struct PrintDrawStyle
{
    bool forPdf = true;
    double fontSize = 10;
    double lineWidth = 0.3; // the PDF's box-character strokes
    QStringList families;   // of every text
    QColor textColor = QColor::fromRgba(0xFF000000);
    QColor selectedColor = QColor::fromRgba(0xFFFB7135);

    // The PDF of template: the print font with its fallbacks, and strokes of 0.8 points on papers
    // up to 110 mm wide (receipt rolls print thin lines faintly), else 0.3.
    static PrintDrawStyle pdf(const PrtTemplateData &tmpl);
    // The screen: the preview family, texts in 0xFF333333.
    static PrintDrawStyle screen();

    // The font of a text size points (pixels on screen) high on device.
    QFont font(double size, bool bold, const QPaintDevice *device) const;
};

// The eleven box-drawing characters that print tables are made of; any other character, box
// drawing or not, is text.
bool isPrintBoxChar(QChar c);

// One piece of a cell text: a single box character, or the text between two of them.
struct PrintTextPiece
{
    QString text;
    bool box = false;
};
// The cell text cut at every box character; no empty pieces.
QList<PrintTextPiece> splitCellText(const QString &value);

// Strokes one box character in its square (side: the font size) as the PDF prints it; the
// downward arm of the three top corners and tees reaches one whole square below the square.
void paintPdfBoxChar(QPainter &painter, QChar c, const QRectF &square, double lineWidth);

// One cell's text in the PDF: its pieces side by side from the left, each box character a
// square, each text in a box of the cell's width.
class PdfCellText
{
public:
    PdfCellText(const PrintCell &cell, const PrintRow &row) : m_cell(cell), m_row(row) {}

    // Width its pieces take.
    double width(const PrintDrawStyle &style) const;
    // Paints the pieces from left, centred on the height of rowBox.
    void paint(QPainter &painter, double left, const QRectF &rowBox, const PrintDrawStyle &style) const;

private:
    const PrintCell &m_cell;
    const PrintRow &m_row;
};

// One cell's text on screen: as in the PDF, but box characters are painted by TableChar, texts
// are fitted to their boxes and a selected cell is drawn in the selection colour.
class PreviewCell
{
public:
    PreviewCell(const PrintCell &cell, const PrintRow &row, bool selected = false)
        : m_cell(cell), m_row(row), m_selected(selected)
    {
    }

    double width(const PrintDrawStyle &style) const;
    void paint(QPainter &painter, double left, const QRectF &rowBox, const PrintDrawStyle &style) const;

private:
    const PrintCell &m_cell;
    const PrintRow &m_row;
    bool m_selected = false;
};

// A picture decoded from bytes once per set of bytes; a null image when they are no picture.
QImage printPicture(const std::optional<QByteArray> &bytes);

// One drawn row of the page builder: the row's text cells side by side from the left (PDF cell
// texts or preview cells), the row image, the pictures that share the row's width and the
// floating pictures, all stacked from the box's top-left corner without clipping.
void paintPrintRow(QPainter &painter, const PrintRow &row, const QRectF &box, const PrintDrawStyle &style);

// One element of a page's column: a drawn row of its box size. A head or tail row is drawn
// vScale times as tall about its middle, its place in the column unchanged.
struct PrintPageElement
{
    PrintRow row;
    double width = 0;
    double height = 0;
    double vScale = 1;
};

// One page: its margins and the column of drawn rows from the top.
struct PrintPageRecord
{
    PrintPageMargins margins;
    QList<PrintPageElement> elements;

    double contentHeight() const;
    double contentWidth() const;
};

// Paints a page's column into content (the page less its margins), and the page label, when there
// is one, in corner 1 to 4 (top-left, top-right, bottom-left, bottom-right) of content. Rows
// wholly outside visible (when given) are left out.
void paintPrintPage(QPainter &painter, const PrintPageRecord &page, const QRectF &content, const QString &label,
                    int corner, const PrintDrawStyle &style, const QRectF &visible = QRectF());

// One preview page: a white box of the page's natural size, padded by its margins, with a grey
// rule under every page but the last. It paints its rows, scaled to the width it is given.
class PrintPageWidget : public QWidget
{
    Q_OBJECT
public:
    PrintPageWidget(PrintPageRecord page, QString label, int corner, bool last, QWidget *parent = nullptr);

    // The page at scale 1, margins included.
    QSizeF naturalSize() const;
    void setScale(double scale);
    double scale() const { return m_scale; }
    const PrintPageRecord &page() const { return m_page; }
    const QString &label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PrintPageRecord m_page;
    QString m_label;
    int m_corner = 0;
    bool m_last = false;
    double m_scale = 1;
    PrintDrawStyle m_style;
};

// One print row as the template editor shows it: the text cells side by side, centred across
// the preview width, the selected field in the selection colour, and its pictures. Tapping a
// cell calls the tap action with it.
class PrintRowWidget : public QWidget
{
    Q_OBJECT
public:
    using TapAction = std::function<void(const PrintCellPtr &cell)>;

    explicit PrintRowWidget(PrintRow row, TapAction onTap = {}, QWidget *parent = nullptr);

    const PrintRow &row() const { return m_row; }
    // The line height: the font size, twice that for a tall row.
    double lineHeight() const;
    // The cell whose text is at pos, or none.
    PrintCellPtr cellAt(const QPointF &pos) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Placed
    {
        PrintCellPtr cell;
        QRectF box;
    };
    QList<Placed> placedCells() const;
    bool isSelected(const PrintCell &cell) const;

    PrintRow m_row;
    TapAction m_onTap;
    PrintDrawStyle m_style;
};

// Where a template image comes from: its bytes first, else a stored picture (to be fetched) or a
// local file; when there is none to show, the text that says why and its colour.
struct TemplateImageSource
{
    QImage image;
    QString message;
    QColor messageColor;
    bool stored = false; // a stored picture that is still to be fetched

    // A stored picture that could not be fetched.
    static TemplateImageSource failedLoad();
};
TemplateImageSource templateImageSource(const QString &address, const std::optional<QByteArray> &bytes);

// A template image: from bytes, the object store or a local file, fitted inside its size and
// placed by its alignment; when it cannot be shown, a short text says why.
class PrtTemplateImage : public QWidget
{
    Q_OBJECT
public:
    PrtTemplateImage(QString address, double width, double height, std::optional<QByteArray> bytes = std::nullopt,
                     Qt::Alignment alignment = Qt::AlignCenter, QWidget *parent = nullptr);

    // The text shown in place of the image; empty while there is an image or it is still loading.
    QString message() const { return m_message; }
    bool hasImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> load(QString url);

    QString m_address;
    double m_width = 0;
    double m_height = 0;
    Qt::Alignment m_alignment;
    QImage m_image;
    QString m_message;
    QColor m_messageColor;
};

// --- Goods label elements -------------------------------------------------------------------------

// What one label element is drawn from: the element, the scale in pixels per millimetre, the
// width a full-width or wrapping text may use (pixels), whether it is the selected one on an
// editing canvas, the text or code to draw (image elements ignore it) and whether a QR code
// writes its title below.
struct LabelElementDraw
{
    LabelTemplateDataFields field;
    double scale = 1;
    double width = 0;
    bool isSelect = false;
    QString data;
    bool showTitle = false;
};

// The size the element takes when drawn (pixels), and its painting with the top-left corner at
// topLeft. One drawing serves the editing canvas, the template cards, the previews and the
// captures; the barcodes and QR codes it makes are kept for the next card that shows the same.
QSizeF labelElementSize(const LabelElementDraw &draw);
void paintLabelElement(QPainter &painter, QPointF topLeft, const LabelElementDraw &draw);
// The same drawing of an element the caller keeps, without copying it: paints when painter is
// given and answers the size drawn; a text-like element's drawn (stretched) width goes to
// *textWidth when given.
QSizeF paintLabelField(QPainter *painter, QPointF topLeft, const LabelTemplateDataFields &field, double scale,
                       double width, bool isSelect, const QString &data, bool showTitle, double *textWidth = nullptr);
// The text-like element kinds ("text", "field", "total"), whose "width" and "height" are factors.
bool isLabelTextType(const std::optional<QString> &type);

// One label element as a control of its drawn size (the editor's canvas, the template cards).
// After it was first shown, a text-like element's drawn width goes to onMeasured when given.
class LabelPrtWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LabelPrtWidget(LabelElementDraw draw, std::function<void(double)> onMeasured = {},
                            QWidget *parent = nullptr);
    const LabelElementDraw &draw() const { return m_draw; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadStored(QString address);

    LabelElementDraw m_draw;
    std::function<void(double)> m_onMeasured;
    bool m_measured = false;
    bool m_loading = false; // a stored picture of an image element is being fetched
};
