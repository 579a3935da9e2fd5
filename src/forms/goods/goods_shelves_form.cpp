/*
 * Asks for the customers and the minimum quantity, then has the model put its checked goods on the
 * shelves. show opens the dialog and waits for its answer; meanwhile chooseCustomers fills
 * m_levels, showCustomers mirrors that list in the selector, and confirm sends it with the
 * quantity. The goods are not copied: title and request both read the model's selectedGoods, so
 * the model must outlive the dialog. After each suspension the coroutines check that the form
 * still lives before touching its members.
 */
#include "forms/goods/goods_shelves_form.h"

#include "model/firm.h"
#include "model/goods_list_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 420;
constexpr int kTitleWidth = 90;

// The values are the positions in the selector's items list: onSelected hands such an index to
// chooseCustomers, and showCustomers passes one back. Reordering the items means changing these
// too.
enum Customers
{
    AllCustomers = 0,
    ByPriceLevel = 1,
};

} // namespace

GoodsShelvesForm::GoodsShelvesForm(GoodsListModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("goodsShelvesForm"));
    const PageStyle &st = currentTheme().page;
    const QList<GoodsListData> &goods = m_model.selectedGoods;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 6);
    column->setSpacing(6);

    const QString first = goods.isEmpty() ? QString() : goods.first().name;
    auto *title = plainLabel(
        ttArgs(QStringLiteral("确认【%s】等%s个商品进行上架吗？"), {first, QString::number(goods.size())}), 15.6,
        st.text, QFont::Bold);
    title->setObjectName(QStringLiteral("goodsShelvesTitle"));
    title->setWordWrap(true);
    // The floating dialog has no header of its own: its title moves it.
    makeScaffoldDragHandle(title);
    column->addWidget(title);
    column->addSpacing(6);

    ClickSelectItem<QString>::Params cp;
    cp.title = tt(QStringLiteral("限定客户")) + tt(QStringLiteral("："));
    cp.titleWidth = kTitleWidth;
    cp.titleStyle = TextStyle{14.2, QFont::Normal, st.text};
    cp.items = {tt(QStringLiteral("全部客户(不限制)")), tt(QStringLiteral("按报价类型选择"))};
    cp.onSelected = [this](int index) { chooseCustomers(index); };
    m_customers = new ClickSelectItem<QString>(std::move(cp));
    m_customers->setObjectName(QStringLiteral("goodsShelvesCustomers"));
    column->addWidget(m_customers);
    showCustomers();

    ItemEditor::Params ep;
    ep.title = plainLabel(tt(QStringLiteral("起订量")) + tt(QStringLiteral("：")), 14.2, st.text);
    ep.titleWidth = kTitleWidth;
    ep.hint = tt(QStringLiteral("不输入代表不限制"));
    ep.keyboardType = KeyboardType::number(true);
    ep.maxLength = 10;
    // Follows the firm's setting for quantity decimals, or 2 when none is set.
    ep.decimal = int(Firm::cfg().decimalQty.optional().value_or(2));
    ep.textInputAction = TextInputAction::Done;
    m_moq = new ItemEditor(std::move(ep));
    m_moq->setObjectName(QStringLiteral("goodsShelvesMoq"));
    column->addWidget(m_moq);

    SaveAndCancel::Params bp;
    bp.saveText = QStringLiteral("确认上架");
    bp.onCancel = [this] { close(QVariant()); };
    bp.onSave = [this] { confirm(); };
    auto *buttons = new SaveAndCancel(std::move(bp));
    buttons->setObjectName(QStringLiteral("goodsShelvesButtons"));
    buttons->cancelButton()->setObjectName(QStringLiteral("goodsShelvesCancel"));
    buttons->saveButton()->setObjectName(QStringLiteral("goodsShelvesConfirm"));
    column->addSpacing(10);
    column->addWidget(buttons);
}

GoodsShelvesForm::~GoodsShelvesForm() = default;

QCoro::Task<std::optional<bool>> GoodsShelvesForm::show(GoodsListModel &model)
{
    ScaffoldDialogArgs args;
    args.width = kWidth;
    const QVariant answer = co_await showScaffoldDialog(new GoodsShelvesForm(model), args);
    // Cancel closes with an invalid QVariant, confirm with a bool. The validity test must come
    // first, because toBool would turn a cancelled dialog into false, which stands for a failed
    // request.
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.toBool();
}

QCoro::Task<void> GoodsShelvesForm::chooseCustomers(int index)
{
    if (index == AllCustomers) {
        m_levels.clear();
        showCustomers();
        co_return;
    }
    const Alive alive = m_life.watch();
    QList<PriceLevelData> chosen = co_await selectPriceLevel({.selectLevelList = m_levels});
    if (!alive)
        co_return;
    // The chosen levels replace the old ones, which were passed in as the current selection. An
    // empty answer therefore means all customers again.
    m_levels = std::move(chosen);
    showCustomers();
}

void GoodsShelvesForm::showCustomers()
{
    QStringList names;
    for (const PriceLevelData &level : m_levels)
        names << level.name.optional().value_or(QString());
    // The selector follows m_levels, not the entry last clicked: opening the level choice and
    // picking nothing shows all customers. Two levels named A and B show as "A,B".
    if (m_levels.isEmpty())
        m_customers->setSelected(AllCustomers, tt(QStringLiteral("全部客户(不限制)")));
    else
        m_customers->setSelected(ByPriceLevel, names.join(QLatin1Char(',')));
}

QCoro::Task<void> GoodsShelvesForm::confirm()
{
    // A second press while the request runs would put the goods on twice.
    if (m_sending)
        co_return;
    const qsizetype count = m_model.selectedGoods.size();
    // The limit itself is allowed: 5000 goods pass, 5001 are refused. Both count checks return
    // before m_sending is set, so the button keeps working.
    if (count > kMaxGoods) {
        uiToast(tt(QStringLiteral("每次上架货品不能超过5000个")));
        co_return;
    }
    if (count == 0) {
        uiToast(tt(QStringLiteral("没有添加任何货品，不能上架")));
        co_return;
    }
    // An empty quantity is 0: no minimum.
    const double moq = strToDouble(m_moq->editor()->text());
    QStringList ids;
    for (const PriceLevelData &level : m_levels)
        ids << QString::number(level.id.get());
    const Alive alive = m_life.watch();
    m_sending = true;
    // With levels 3 and 7 the request gets "3,7"; without levels it gets an empty string, which
    // stands for no customer limit.
    const bool done = co_await m_model.batchEditShelves(true, ids.join(QLatin1Char(',')), moq);
    if (!alive)
        co_return;
    m_sending = false;
    // A failed request closes the dialog as well, with false, and the caller then keeps its ticks.
    close(done);
}

void GoodsShelvesForm::close(const QVariant &answer)
{
    // Does nothing when the form is not inside a dialog route, so it can also be used as a plain
    // widget.
    if (DialogRoute::of(this))
        popDialog(this, answer);
}
