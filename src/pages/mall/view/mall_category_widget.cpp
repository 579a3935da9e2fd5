/*
 * Builds the category bar inside a WidthBox: the box's builder takes a width and returns either
 * the empty album or a column with a header row above the goods grid. The builder works on its own
 * copies of the category and the column count. Missing optional texts become empty strings on the
 * way into the cards, and parts with nothing to show are left out of the column.
 */
#include "pages/mall/view/mall_category_widget.h"

#include "pages/mall/view/width_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/goods/goods_style.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kMoreGlyph = 59148;

QWidget *categoryBar(const MallCategoryEntity &category, double width, int cols)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A missing name counts as an empty one; either drops the whole header, the "更多" button
    // included.
    const QString name = category.name.value_or(QString());
    if (!name.isEmpty()) {
        auto *title = goodsText(name, TextStyle{15.6, QFont::Bold}, 1);
        title->setObjectName(QStringLiteral("categoryName"));
        // Shown as the shop shows it, untranslated; it leads nowhere in the preview.
        ExIconButton::Params mp;
        mp.icon = kMoreGlyph;
        mp.text = buttonLabel(QStringLiteral("更多"), TextStyle{13});
        mp.iconSize = 16;
        mp.infoStyle = ButtonInfoStyle::RTI;
        auto *more = new ExIconButton(std::move(mp));
        more->setObjectName(QStringLiteral("categoryMore"));
        auto *header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        // Stretch 1 gives the title the spare width, which pushes the button to the right edge.
        header->addWidget(title, 1);
        header->addWidget(more);
        l->addLayout(header);
    }
    QList<MallGoodsCard> cards;
    for (const auto &g : category.goodsList.value_or(QList<std::optional<MallCategoryGoodsList>>{})) {
        // A null entry still yields a card, with empty texts, so the cards match the entries one
        // to one.
        const MallCategoryGoodsList goods = g.value_or(MallCategoryGoodsList{});
        cards << MallGoodsCard{goods.photo.value_or(QString()), goods.name.value_or(QString()), goods.defPrice};
    }
    // The grid can be null, and the column then ends after the header.
    if (QWidget *grid = mallGoodsGrid(cards, width, cols, 5))
        l->addWidget(grid);
    return w;
}

} // namespace

MallCategoryWidget::MallCategoryWidget(MallCategoryEntity category, int goodsCols, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mallCategory"));
    // Captured by value, since the constructor's parameters are gone when the box builds for a
    // later width.
    m_box = new WidthBox([category, goodsCols](double width) -> QWidget * {
        if (!category.id)
            return mallEmptyAlbum(width);
        return categoryBar(category, width, goodsCols);
    });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_box);
}

QWidget *MallCategoryWidget::content() const
{
    return m_box->content();
}
