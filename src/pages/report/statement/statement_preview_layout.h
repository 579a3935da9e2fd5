#pragma once

#include "util/json.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class StatementModel;

// One column of the statement image: its title, whether it shows and its width in logical pixels.
struct StatementColumn
{
    QString title;
    bool shown = true;
    double width = 0;
};

// What the user chose for the image: the column table and the firm block. Read from the
// preferences when the preview opens; written only by the configuration dialog's "保存".
struct StatementPreviewSettings
{
    static constexpr int kColumnCount = 11;
    static constexpr int kOrderTimeColumn = 3;
    static constexpr int kMoneyColumn = 6;

    QList<StatementColumn> columns;
    bool showFirm = false;
    int align = 0; // 0 left, 1 centre, anything else right

    // The built-in table; column 6 is the payment word (translated) or, in simple mode, "核销".
    static QList<StatementColumn> builtInColumns(bool simpleMode, const QString &moneyTitle);
    // The stored flags as used: the default for a missing text or one too short to take the
    // order-time flag, and a "1" inserted at index 3 into texts written before that column existed.
    static QString usedFlags(const std::optional<QString> &stored);
    // The table and settings from the preferences.
    static StatementPreviewSettings read(bool simpleMode, const QString &moneyTitle);

    QString flagText() const;  // one "1" or "0" per column
    QString widthText() const; // the widths joined by ",", without a trailing ".0"
    Json otherConfig() const;  // {"show_firm", "align"}
    // Writes the three preferences.
    void store() const;

    // 20 + the sum over shown columns of (width + 1).
    double imageWidth() const;
    // A hidden column is 0 wide.
    double shownWidth(int column) const;
};

// Colours, fonts and sizes of the statement image, a document on white whatever the theme.
struct StatementImageStyle
{
    QColor background = Qt::white;
    QColor text = QColor::fromRgba(0xFF333333);
    QColor secondaryText = QColor::fromRgba(0xFF808080);
    QColor line = QColor::fromRgba(0xFFD0D0D0);
    QColor headerFill = QColor::fromRgba(0xFFF2F2F2);
    QColor debt = QColor::fromRgba(0xFFFF8C00);
    QColor note = QColor::fromRgba(0xFF5AB4F0);
    QFont title, period, caption, amount, debtAmount, cell, firm;
    double rowHeight = 26;
    double cellPadding = 2;

    static StatementImageStyle make();
};

// The kinds of row in the image's grid.
enum class StatementRowKind
{
    Header,
    Bill,
    Goods,
    GoodsNote, // the goods lines of a bill from the 100th on, as one note
    CountNote, // the list holds a full first page of bills
    Totals,
};

struct StatementGridRow
{
    StatementRowKind kind = StatementRowKind::Bill;
    QStringList cells; // one per column, in index order; the note rows hold their text in `note`
    QString note;
    bool lastGoods = false; // a goods line whose bottom line is grey (the bill's last)
};

// The statement image laid out: every text and where it goes, in logical pixels from the top left
// of the image. Built from the model and the settings; paints itself into any painter.
class StatementPreviewLayout
{
public:
    // What the firm block shows.
    struct Firm
    {
        QString name;
        QString tel;
    };

    static StatementPreviewLayout build(const StatementModel &model, const StatementPreviewSettings &settings,
                                        const Firm &firm);

    double width() const { return m_width; }
    double height() const { return m_height; }
    const QString &title() const { return m_title; }
    const QString &period() const { return m_period; }
    // The four summary cells: caption and amount.
    const QList<std::pair<QString, QString>> &summary() const { return m_summary; }
    const QList<StatementGridRow> &rows() const { return m_rows; }
    // A cell of a row: its column's width when shown, 0 wide when hidden; a note row's one cell
    // spans the grid.
    QRectF cellRect(int row, int column) const;
    QRectF rowRect(int row) const;
    // The firm block (empty without it) and how its lines are aligned in it.
    QRectF firmRect() const { return m_firmRect; }
    Qt::Alignment firmAlignment() const { return m_firmAlign; }
    const Firm &firm() const { return m_firm; }

    // Paints the part of the image that meets clip.
    void paint(QPainter &p, const QRectF &clip) const;

private:
    void paintRow(QPainter &p, int row) const;
    void paintCellText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font,
                       const QColor &color) const;

    StatementImageStyle m_style;
    double m_width = 0;
    double m_height = 0;
    QString m_title;
    QString m_period;
    QList<std::pair<QString, QString>> m_summary;
    QList<StatementGridRow> m_rows;
    QList<double> m_columnX; // left of each column's cell from the image's left
    QList<double> m_columnW; // 0 for a hidden column
    QList<bool> m_columnShown;
    double m_gridLeft = 10;
    double m_gridWidth = 0;
    double m_titleTop = 0, m_titleHeight = 0, m_periodTop = 0, m_periodHeight = 0;
    double m_summaryTop = 0, m_summaryHeight = 0, m_captionHeight = 0;
    double m_gridTop = 0;
    QRectF m_firmRect;
    Qt::Alignment m_firmAlign = Qt::AlignLeft;
    Firm m_firm;
};
