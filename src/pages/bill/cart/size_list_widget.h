#pragma once

#include "model/bill/cart_goods.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class BM;
class ExIconButton;
class QLabel;
class QtyEditor;
class QVariantAnimation;
class QVBoxLayout;
class SuperRichText;

// One size of a colour on the colour-by-size page, for the variant chosen there.
struct GoodsSizeItem
{
    qint64 id = 0;
    QString name;
    std::optional<double> qty; // none: no SKU line yet
    double stock = 0;
    std::optional<double> diffQty; // the entered quantity minus the stock, for stock takes
};

// One colour of the colour-by-size page with its sizes, read again from the goods line before
// each drawing of the page.
struct VColorItem
{
    qint64 id = 0;
    QString name;
    double qty = 0;   // the sizes' quantities summed, none as 0
    double stock = 0; // the sizes' stock summed
    double hands = 0; // qty per size, rounded to a whole number
    bool expanded = false;
    QList<GoodsSizeItem> sizes;
};

// The block of one colour on the colour-by-size page: its head with the stock and the total, an
// editor for every size at once, and the foldable list of its sizes with an editor each. Every
// change goes straight into the goods line's SKU lines of the page's variant; the block keeps
// nothing of its own, it shows the colour record the page keeps.
class SizeListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kFoldedHeight = 10;
    static constexpr int kFoldMs = 300;

    // color is one of colors; the maps are the page's, key 0 holding its chosen variant;
    // listHeight is the height of the unfolded size list.
    SizeListWidget(VColorItem &color, SkuKey &idMap, SkuNames &nameMap, CartGoods &goods, QList<VColorItem> &colors,
                   BM &bm, int listHeight, QWidget *parent = nullptr);

    const VColorItem &color() const { return m_color; }

    // Shows the colour record as it is now; the page reads it again from the goods line first.
    void redraw();
    // How the page reads its figures again and draws after this block folds or unfolds; none: the
    // block draws itself.
    void setOnFold(std::function<void()> onFold) { m_onFold = std::move(onFold); }

    // Changes one size by delta: found or added as a SKU line, kept at or above 0 (at or below 0
    // on an exchange-in line), removed at 0 unless the bill is a stock take; the line notifies.
    void updateSizeQty(int sizeIndex, double delta);
    // Changes every size of the colour by delta the same way, told of once.
    void updateColorQty(double delta);

    ExIconButton *head() const { return m_head; }
    QtyEditor *colorEditor() const { return m_colorEditor; }
    QWidget *body() const { return m_body; }
    // The size editor of a size; none while the sizes have never been unfolded.
    QtyEditor *sizeEditor(int sizeIndex) const;
    QWidget *sizeRow(int sizeIndex) const;
    // The running fold or unfold; none when the body stands at its height.
    QVariantAnimation *foldAnimation() const { return m_fold; }

private:
    // The widgets of one size, built the first time the sizes unfold.
    struct SizeRow
    {
        QWidget *row = nullptr;
        QLabel *stock = nullptr;
        SuperRichText *diff = nullptr;
        QWidget *editorBox = nullptr;
        QtyEditor *editor = nullptr;
        bool showZero = false;
        bool overStock = false;
        std::optional<double> shownStock;
    };

    void toggle();
    void foldChanged();
    void toggleAll();
    void addColor();
    void inputColor(const QString &text);
    void inputSize(int sizeIndex, const QString &text);

    bool stockTake() const;
    bool exchangeIn() const;
    QColor stateColor() const;

    void redrawHead();
    void redrawRow(int sizeIndex);
    void buildRows();
    void rebuildColorEditor();
    void rebuildSizeEditor(int sizeIndex, bool showZero, bool overStock);
    void fold(bool animate);

    VColorItem &m_color;
    SkuKey &m_idMap;
    SkuNames &m_nameMap;
    CartGoods &m_goods;
    QList<VColorItem> &m_colors;
    BM &m_bm;
    int m_listHeight = 0;
    std::function<void()> m_onFold;

    ExIconButton *m_head = nullptr;
    SuperRichText *m_headText = nullptr;
    QWidget *m_editorBox = nullptr;
    QtyEditor *m_colorEditor = nullptr;
    QColor m_editorColor;
    QWidget *m_body = nullptr;
    QWidget *m_rowsBox = nullptr;
    QList<SizeRow> m_rows;
    QVariantAnimation *m_fold = nullptr;
    std::optional<bool> m_shownExpanded;
};
