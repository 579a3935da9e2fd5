/*
 * Shows one SKU type of a goods as a row with its name, the values chosen for it and two ways to
 * add more. The page's model holds the state: the row reads type names and chosen values from it,
 * writes new values through setGoodsSku and then rebuilds itself from it. Choosing from the sheet
 * and typing directly both pass the stock check first. The dialogs are awaited, so the row can be
 * destroyed meanwhile, and a QPointer is tested before members are used again.
 */
#include "pages/base/goods/goods_sku_widget.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "model/sku_model.h"
#include "pages/base/goods/select_sku_sheet_page.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/sku_type_rename.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kInputGlyph = 58945;  // edit
constexpr int kSelectGlyph = 59148; // chevron: open the chooser

// Published after the chosen values change, once the model already holds them, so a listener reads
// the new state. A rename does not publish it.
const QString kStockEvent = QStringLiteral("updateInitStockWidget");

ExIconButton *rowButton(const QString &name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 20;
    p.color = currentTheme().primary;
    p.width = 36;
    p.height = 36;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

} // namespace

GoodsSkuWidget::GoodsSkuWidget(qint64 skuType, GoodsInfoModel &model, QWidget *parent)
    : QWidget(parent), m_type(skuType), m_model(model)
{
    setObjectName(QStringLiteral("goodsSku_%1").arg(skuType));
    refresh();
}

GoodsSkuWidget::~GoodsSkuWidget() = default;

// Looks the type up by id on each call, so a renamed type shows its new name. An id missing from
// the list still yields a usable type, with an empty name.
SkuType GoodsSkuWidget::skuType() const
{
    for (const SkuType &t : m_model.skuTypeList)
        if (t.id == m_type)
            return t;
    return SkuType{m_type, QString()};
}

void GoodsSkuWidget::refresh()
{
    // The row is rebuilt whole: it is a handful of widgets, and the model may have changed any of them.
    if (QLayout *old = layout()) {
        // Deleting a layout does not delete the widgets it arranged, so they are retired first.
        // The layout itself must go before attachTo below, because a widget holds only one layout
        // at a time.
        retireLayoutItems(old);
        delete old;
    }
    const auto &theme = currentTheme();
    const SkuType type = skuType();

    ExButton::Params name;
    name.text = type.name;
    name.style = TextStyle{14.2, QFont::Bold, theme.components.textColor};
    name.autoSize = true;
    name.borderColor = Qt::transparent;
    name.height = 44;
    name.padding = QMargins(12, 0, 12, 0);
    name.onPressed = [this] {
        // A QCoro task runs on after its handle is dropped, so the press handler returns while the
        // dialog is still open.
        renameType(); // not awaited
    };
    auto *nameButton = new ExButton(std::move(name));
    nameButton->setObjectName(QStringLiteral("skuTypeName"));
    nameButton->setToolTip(tt(QStringLiteral("点击修改类型名")));

    QStringList names;
    // A type without an entry leaves the list empty and the button blank; two values such as 红 and
    // 蓝 read "红,蓝".
    if (const auto *chosen = m_model.skuMap.find(m_type))
        for (const SkuGroupDataSkuList &v : *chosen)
            names << v.name;
    ExButton::Params values;
    values.text = names.join(QLatin1Char(','));
    values.style = TextStyle{14.2, QFont::Normal, theme.components.textColor};
    values.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    values.height = 44;
    values.borderColor = Qt::transparent;
    values.onPressed = [this] {
        selectSkuList(); // not awaited
    };
    auto *valuesButton = new ExButton(std::move(values));
    valuesButton->setObjectName(QStringLiteral("skuValues"));
    // Ignored drops the text's width hint, so a long list of values cannot widen the row; the
    // button takes what the flex leaves.
    valuesButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto *input = rowButton(QStringLiteral("skuDirectInput"), kInputGlyph, tt(QStringLiteral("直接输入，有则选择，无则新增")),
                            [this] {
                                directInput(); // not awaited
                            });
    auto *select = rowButton(QStringLiteral("skuSelect"), kSelectGlyph, tt(QStringLiteral("选择已有的SKU")), [this] {
        selectSkuList(); // not awaited
    });
    QWidget *divider = makeDivider(Qt::Horizontal);
    Column{Row{nameButton, flex(1, valuesButton), input, select, Space{6}}, divider}.attachTo(this);
    // Shown now rather than at the next turn of the event loop, so the row never shows a gap.
    for (QWidget *w : {static_cast<QWidget *>(nameButton), static_cast<QWidget *>(valuesButton),
                       static_cast<QWidget *>(input), static_cast<QWidget *>(select), divider})
        w->show();
}

// True tells the caller to stop. The question comes up only when the goods have stock and no value
// of this type yet: with stockQty 5, type 2 and an empty color, confirming gives force = true, so
// this returns false and the adding goes on.
QCoro::Task<bool> GoodsSkuWidget::testHasSkuStockQuit()
{
    const GoodsInfoData &goods = m_model.goodsInfo;
    // Either quantity is enough to go on to the check, and a negative one counts as well.
    if (goods.stockQty == 0 && goods.stockOrderQty == 0)
        co_return false;
    // Type 2 is judged by the color field, any other type by the size field.
    const bool none = m_type == 2 ? goods.color.isEmpty() : goods.size.isEmpty();
    if (!none)
        co_return false;
    const QString typeName = skuType().name;
    ConfirmDialogArgs args;
    args.defOk = false;
    args.textAlign = Qt::AlignLeft;
    const bool force = co_await showConfirmDialog(
        ttArgs(QStringLiteral("货品已有库存并没有归属任何【%s】，现在添加【%s】会导致已有库存成为垃圾库存，"
                              "并无法与后续出入库进行匹配，建议先把此前货品库存清零再添加，强制添加吗？"),
               {typeName, typeName}),
        std::move(args));
    co_return !force;
}

QCoro::Task<void> GoodsSkuWidget::selectSkuList()
{
    QPointer<GoodsSkuWidget> self(this);
    const bool quit = co_await testHasSkuStockQuit();
    if (!self || quit)
        co_return;
    takeFocusAway();
    const qint64 type = m_type;
    GoodsInfoModel &model = m_model;
    // A copy, kept in the coroutine's frame for as long as the sheet is open.
    const QList<SkuGroupDataSkuList> chosen = model.skuMap[type];
    const std::optional<QList<SkuGroupDataSkuList>> picked = co_await SelectSkuSheetPage::select(skuType(), chosen, model);
    // A row gone meanwhile went with its page, and the page's model may be gone too.
    if (!picked || !self)
        co_return;
    // Only a missing result counts as cancelled above; an empty list is a real choice and is
    // passed on to the model.
    model.setGoodsSku(type, *picked);
    StateNotify::inst().publish(kStockEvent);
    refresh();
}

QCoro::Task<void> GoodsSkuWidget::directInput()
{
    QPointer<GoodsSkuWidget> self(this);
    const bool quit = co_await testHasSkuStockQuit();
    if (!self || quit)
        co_return;
    takeFocusAway();
    // Our own header, so that an empty entry can close the dialog from inside.
    auto *header = new QLabel(ttArgs(QStringLiteral("请输入%s名称"), {skuType().name}));
    header->setObjectName(QStringLiteral("inputTitle"));
    header->setFont(sysFont(14.2, QFont::Bold));
    header->setAlignment(Qt::AlignCenter);
    header->setWordWrap(true);
    header->setContentsMargins(20, 20, 20, 15);
    // The callback below may close the dialog only while the header still exists, hence the
    // guarded pointer.
    QPointer<QLabel> headerGuard(header);
    InputDialogArgs args;
    args.continueInput = true;
    args.maxLength = 48;
    args.onOk = [self, headerGuard](const QString &text) {
        if (text.isEmpty()) {
            if (headerGuard)
                popDialog(headerGuard);
            return;
        }
        if (self)
            self->addDirect(text); // each entry goes on by itself
    };
    co_await showInputDialog(static_cast<QWidget *>(header), std::move(args));
}

// The name is taken by value because the search suspends this coroutine, and the caller's text may
// be gone when it resumes.
QCoro::Task<void> GoodsSkuWidget::addDirect(QString name)
{
    QPointer<GoodsSkuWidget> self(this);
    const std::optional<SkuInfoData> found = co_await SkuModel::searchAddSkuName(m_type, name);
    if (!self || !found)
        co_return;
    const qint64 id = found->id.get();
    const QString foundName = found->name.get();
    // Read after the search, with no suspension before setGoodsSku. Entries can overlap, so a list
    // copied earlier could drop a value that another entry added meanwhile.
    QList<SkuGroupDataSkuList> chosen = m_model.skuMap[m_type];
    // Duplicates are matched by id, not by name: with ids 4 and 7 chosen, an answer of 7 only
    // shows the toast. A value without an id never matches.
    for (const SkuGroupDataSkuList &v : chosen)
        if (v.id && *v.id == id) {
            uiToast(ttArgs(QStringLiteral("不能重复添加%s！"), {v.name}));
            co_return;
        }
    SkuGroupDataSkuList value;
    value.id = id;
    value.name = foundName;
    value.select = true;
    chosen.append(value);
    m_model.setGoodsSku(m_type, std::move(chosen));
    refresh();
    uiToast(ttArgs(QStringLiteral("已保存%s，可继续输入..."), {foundName}));
    StateNotify::inst().publish(kStockEvent);
}

QCoro::Task<void> GoodsSkuWidget::renameType()
{
    QPointer<GoodsSkuWidget> self(this);
    const std::optional<QString> name = co_await renameSkuType(m_type, skuType().name);
    if (!self || !name)
        co_return;
    // The new name goes into the model's list, where skuType() finds it for the rebuild. Chosen
    // values are keyed by type id, so they stay attached.
    for (SkuType &t : m_model.skuTypeList)
        if (t.id == m_type)
            t.name = *name;
    refresh();
}
