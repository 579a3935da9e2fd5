/*
 * Applies one set of changes to many customers in a single request, and holds the parts that batch
 * pages share. What the user picks or types is kept in members of the page; buildBody() fills the
 * widgets from them, so a rebuild() after a pick loses nothing. saveBody() turns the filled
 * members into the request body and leaves out the empty ones, and saveBatch() sends it and closes
 * the page on success. The pickers wait for an answer while holding a QPointer to the page, since
 * it may be closed meanwhile.
 */
#include "pages/base/customer/batch_edit_customer_page.h"

#include "entity/base/pub_select_item.h"
#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "model/owner_model.h"
#include "network/api_request.h"
#include "pages/base/customer/info_label_page.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/grey_divider.h"
#include "widgets/check/check_box_list.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSaveGlyph = 0xE161;
const QColor kChipColor = QColor::fromRgb(0xEEA300);

} // namespace

namespace BatchEditTp {

// The order is tied to statusOfChoice(), which reads the positions 1 and 2; moving a choice here
// would change what is sent.
QStringList statusChoices()
{
    return {tt(QStringLiteral("不变")), tt(QStringLiteral("启用")), tt(QStringLiteral("停用"))};
}

// Position and value differ: choice 1 sends 1, but choice 2 sends 0. As 0 is a real status, "no
// change" needs an empty optional rather than a number.
std::optional<qint64> statusOfChoice(int choice)
{
    if (choice == 1)
        return 1;
    if (choice == 2)
        return 0;
    return std::nullopt;
}

QWidget *labelChips(const QList<CustomerLabelData> &labels)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("batchLabelChips"));
    auto *wrap = new WrapLayout(8, 8, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const CustomerLabelData &label : labels) {
        FlexList::Params p;
        // A label without a name still gets its chip, with empty text.
        p.children = {plainLabel(label.name.value_or(QString()), 12, kChipColor)};
        p.mainAxisSize = MainAxisSize::min;
        p.padding = QMargins(8, 3, 8, 3);
        p.border = BoxBorder::all(kChipColor);
        p.borderRadius = CornerRadii::all(4);
        auto *chip = new FlexList(std::move(p));
        chip->setObjectName(QStringLiteral("batchLabelChip"));
        wrap->addWidget(chip);
    }
    return box;
}

// Opens InfoLabelPage and converts the items it answers into labels that carry an id and a name.
// An empty list is an answer too and differs from nullopt. The arguments are taken by value, so
// the coroutine owns them whatever the caller does meanwhile.
QCoro::Task<std::optional<QList<CustomerLabelData>>> pickLabels(QString title, QList<CustomerLabelData> current,
                                                               ToOptions options)
{
    const QVariant answer = co_await Routes::inst().to<InfoLabelPage>(
        {.title = std::move(title), .labels = std::move(current)}, std::move(options));
    const std::optional<QList<PubSelectItem>> picked = routeResult<QList<PubSelectItem>>(answer);
    if (!picked)
        co_return std::nullopt;
    QList<CustomerLabelData> labels;
    for (const PubSelectItem &item : *picked) {
        CustomerLabelData label;
        label.id = item.id;
        label.name = item.name;
        labels << label;
    }
    co_return labels;
}

void pickOwner(const std::optional<OwnerData> &current, std::function<void(const OwnerData &)> onPicked)
{
    // The loader captures nothing and takes q by value, so its coroutine depends on no lambda
    // object or caller's string that could be gone when the answer arrives. A capture added here
    // would tie it to the lifetime of the lambda.
    selectBottomList<OwnerData>(
        [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<OwnerData>>> {
            co_return co_await OwnerModel::loadList({.page = page, .pageSize = pageSize, .q = q});
        },
        std::move(onPicked), current, tt(QStringLiteral("请选择员工")), {.isAdd = false, .isEdit = false});
}

Json labelIds(const QList<CustomerLabelData> &labels)
{
    // Starts as an array, so no labels give an empty array and not null.
    Json ids = Json::array();
    for (const CustomerLabelData &label : labels)
        ids.push_back(jsonOf(label.id));
    return ids;
}

bool mayModifyTp()
{
    // A right that is not set counts as refused.
    if (Firm::data.modifyTp.optional().value_or(false))
        return true;
    uiToast(tt(QStringLiteral("你没有权限修改往来单位")));
    return false;
}

QCoro::Task<bool> sendBatch(QString path, Json body, QString successToast)
{
    const auto answer = co_await apiRequest<Json>(Method::POST, path, Json::object(), std::move(body));
    if (!answer.ok)
        co_return false;
    // An answer without a code is read as -1 and so counts as a failure. The success toast below
    // is reached with code 0 alone.
    if (answer.code.value_or(-1) != 0) {
        uiToast(answer.msg.value_or(QString()));
        co_return false;
    }
    uiToast(successToast);
    co_return true;
}

} // namespace BatchEditTp

Result<BatchEditTpArgs> BatchEditTpArgs::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

BatchEditTpPage::BatchEditTpPage(const BatchEditTpArgs &args) : m_ids(args.ids), m_editAll(args.editAll) {}

QWidget *BatchEditTpPage::statusChoice(const QString &title, const TextStyle &style, const QString &name)
{
    CheckBoxList::Params cp;
    cp.items = BatchEditTp::statusChoices();
    // Starts from m_status, so the choice survives a rebuild() caused by another field.
    cp.initialIndex = m_status;
    cp.title = plainLabel(title, style.size, currentTheme().page.text);
    cp.titleWidth = 100;
    cp.height = 44;
    cp.textStyle = style;
    cp.onChanged = [this](const QList<int> &chosen) {
        // An empty choice keeps the last position; first() on an empty list would be undefined.
        if (!chosen.isEmpty())
            m_status = chosen.first();
    };
    auto *status = new CheckBoxList(std::move(cp));
    status->setObjectName(name);
    return status;
}

Json BatchEditTpPage::bodyHead() const
{
    return Json{{"edit_all", m_editAll}, {"id_list", jsonOf(m_ids)}};
}

// The save path that batch pages share. After a failure the page stays open with its fields, and
// m_saving is released so that the user can try again.
QCoro::Task<void> BatchEditTpPage::saveBatch(QString path, QString successToast)
{
    // The same change asked twice while the first is on its way is sent once.
    if (m_saving || !BatchEditTp::mayModifyTp())
        co_return;
    // Set before the wait below; set after it, a second tap during the request would pass the test
    // above.
    m_saving = true;
    const QPointer<BatchEditTpPage> self(this);
    // saveBody() is evaluated before the request goes out, so fields changed while it runs do not
    // alter what was sent.
    const bool saved = co_await BatchEditTp::sendBatch(std::move(path), saveBody(), std::move(successToast));
    // A page closed meanwhile has no m_saving left to reset, and going back at this point could
    // close some other page.
    if (!self)
        co_return;
    m_saving = false;
    if (saved)
        Routes::inst().back(true);
}

// Leaving the label page keeps the labels, while confirming an empty list clears them. The
// rebuild() is needed because the chips are made from m_labels in buildBody().
QCoro::Task<void> BatchEditTpPage::pickLabels(QString title)
{
    const QPointer<BatchEditTpPage> self(this);
    auto picked = co_await BatchEditTp::pickLabels(std::move(title), m_labels);
    if (!self || !picked)
        co_return;
    m_labels = std::move(*picked);
    rebuild();
}

BatchEditCustomerPage::BatchEditCustomerPage(const Args &args) : BatchEditTpPage(args)
{
    setObjectName(QStringLiteral("BatchEditCustomerPage"));
}

QWidget *BatchEditCustomerPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改客户资料")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> BatchEditCustomerPage::buildHeaderActions()
{
    ExIconButton::Params p;
    p.icon = kSaveGlyph;
    p.iconSize = 24;
    p.color = currentTheme().page.text;
    p.tooltip = tt(QStringLiteral("保存"));
    p.onPressed = [this] { onSaveInfo(); };
    auto *save = new ExIconButton(std::move(p));
    save->setObjectName(QStringLiteral("batchCustSave"));
    return {save};
}

// Runs again on rebuild(), so the widgets take their values from the members and text typed
// earlier comes back.
QWidget *BatchEditCustomerPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;
    const TextStyle titleStyle{13.6, QFont::Normal, st.text};
    const QMargins rowPadding(15, 0, 15, 0);

    // This helper and field below capture by reference and serve during this call alone. The
    // callbacks they hand to widgets live longer, so those must hold values or pointers to
    // members.
    auto clickRow = [&](const QString &title, const std::optional<QString> &value, std::function<void()> onTap,
                        const QString &name) {
        ClickItem::Params p;
        p.title = title;
        p.titleStyle = titleStyle;
        p.value = value;
        p.padding = rowPadding;
        p.onTap = std::move(onTap);
        auto *row = new ClickItem(std::move(p));
        row->setObjectName(name);
        return row;
    };
    auto field = [&](const QString &title, const QString &value, std::optional<QString> hint, KeyboardType keyboard,
                     std::optional<int> decimal, int maxLength, QString *into, const QString &name,
                     QWidget *suffix = nullptr) {
        ItemEditor::Params p;
        p.title = plainLabel(title, titleStyle.size, st.text);
        p.hint = std::move(hint);
        p.keyboardType = keyboard;
        p.decimal = decimal;
        p.maxLength = maxLength;
        p.iniValue = value;
        p.padding = QMargins(15, 6, 15, 6);
        p.suffix = suffix;
        // into points at a member of the page. A pointer to a local variable would dangle at the
        // first keystroke after buildBody() has returned.
        p.onChanged = [into](const QString &text) { *into = text; };
        auto *e = new ItemEditor(std::move(p));
        e->setObjectName(name);
        return e;
    };

    auto *level = clickRow(tt(QStringLiteral("报价类型")),
                           m_level ? std::optional<QString>(m_level->name.optional().value_or(QString())) : std::nullopt,
                           [this] { pickLevel(); }, QStringLiteral("batchCustLevel"));
    auto *discount =
        field(tt(QStringLiteral("享受折扣")), m_discount, tt(QStringLiteral("例：输入0.85，可享受85折优惠")),
              KeyboardType::number(true), BillMath::discountDecimals(), -1, &m_discount, QStringLiteral("batchCustDiscount"));

    QWidget *status = statusChoice(tt(QStringLiteral("客户状态")), titleStyle, QStringLiteral("batchCustStatus"));

    // The row itself gets no value: the picked labels appear as chips in a row of their own below
    // it.
    auto *labels = clickRow(tt(QStringLiteral("客户属性")), std::nullopt, [this] { pickLabels(tt(QStringLiteral("客户属性"))); },
                            QStringLiteral("batchCustLabels"));
    auto *chips = BatchEditTp::labelChips(m_labels);

    auto *settle = field(tt(QStringLiteral("结算期限")), m_settleDays, tt(QStringLiteral("不限期")),
                         KeyboardType::number(true), BillMath::totalDecimals(), 7, &m_settleDays,
                         QStringLiteral("batchCustSettleDays"), plainLabel(tt(QStringLiteral("天")), 13.6, st.text));
    QLabel *settleNote = plainLabel(tt(QStringLiteral("多少天内需要结清未付款单据")), 11, st.secondaryText);
    auto *birthday = clickRow(tt(QStringLiteral("生日")),
                              m_birthday.isEmpty() ? std::nullopt : std::optional<QString>(m_birthday),
                              [this] { pickBirthday(); }, QStringLiteral("batchCustBirthday"));
    // pickOwner() is the page's own method here; it passes m_owner on to the function of the same
    // name in BatchEditTp.
    auto *owner = clickRow(tt(QStringLiteral("业绩归属")),
                           m_owner ? m_owner->name : std::nullopt, [this] { pickOwner(); },
                           QStringLiteral("batchCustOwner"));
    auto *comment = field(tt(QStringLiteral("备注")), m_comment, std::nullopt, KeyboardType::text(), std::nullopt,
                          -1, &m_comment, QStringLiteral("batchCustComment"));

    // The order here is the order on screen. The chips and the settlement note follow the field
    // they belong to, and the stretch takes the height left over.
    return Column{new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = tt(QStringLiteral("基本信息"))}),
                  level,
                  discount,
                  Row{Margins{15, 0, 15, 0}, status},
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = tt(QStringLiteral("其他信息"))}),
                  labels,
                  Row{Margins{15, 0, 15, 8}, chips},
                  settle,
                  Row{Margins{15, 0, 15, 6}, settleNote},
                  birthday,
                  owner,
                  comment,
                  Stretch{}}
        .emerge();
}

// Adds a key per filled field, so a field left empty is not mentioned in the request. For
// customers 3 and 8 with a discount typed and "停用" chosen, the body holds edit_all, id_list,
// discount and status, the last one being 0.
Json BatchEditCustomerPage::saveBody() const
{
    Json body = bodyHead();
    if (!m_discount.isEmpty())
        body["discount"] = jsonOf(m_discount);
    if (!m_comment.isEmpty())
        body["comment"] = jsonOf(m_comment);
    if (!m_birthday.isEmpty())
        body["birthday"] = jsonOf(m_birthday);
    if (m_level)
        body["level_id"] = m_level->id.get();
    // The owner's id is optional in itself, so both are tested before it is read.
    if (m_owner && m_owner->id)
        body["owner_id"] = *m_owner->id;
    // The test asks whether the optional holds a value, not whether that value is non-zero, so
    // status 0 is sent as well.
    if (const auto status = BatchEditTp::statusOfChoice(m_status))
        body["status"] = *status;
    // With no labels picked, label_list is left out rather than sent as an empty array.
    if (!m_labels.isEmpty())
        body["label_list"] = BatchEditTp::labelIds(m_labels);
    if (!m_settleDays.isEmpty())
        body["settle_days"] = jsonOf(m_settleDays);
    return body;
}

void BatchEditCustomerPage::onSaveInfo()
{
    saveBatch(QStringLiteral("base/customer/batch_edit"), tt(QStringLiteral("客户资料批量修改成功！"))); // not awaited
}

QCoro::Task<void> BatchEditCustomerPage::pickLevel()
{
    const QPointer<BatchEditCustomerPage> self(this);
    SelectPriceLevelArgs args;
    args.multiSelect = false;
    // Hands the present level to the dialog as its selection; without one the list stays empty.
    if (m_level)
        args.selectLevelList = {*m_level};
    const QList<PriceLevelData> picked = co_await selectPriceLevel(std::move(args));
    // An empty answer keeps the level chosen before.
    if (!self || picked.isEmpty())
        co_return;
    m_level = picked.first();
    rebuild();
}

QCoro::Task<void> BatchEditCustomerPage::pickBirthday()
{
    const QPointer<BatchEditCustomerPage> self(this);
    const std::optional<QDate> day = co_await pickDate(m_birthdayDate, QDate(1980, 1, 1), QDate(2100, 1, 1));
    if (!self || !day)
        co_return;
    // These two members belong together and must be set together: the date is given to the picker
    // the next time it opens, the text is shown in the row and sent in the body.
    m_birthdayDate = day;
    m_birthday = birthdayToStr(day->startOfDay());
    rebuild();
}

void BatchEditCustomerPage::pickOwner()
{
    // The sheet reports through a callback instead of an awaited answer, so the callback itself
    // has to check that the page still exists.
    const QPointer<BatchEditCustomerPage> self(this);
    BatchEditTp::pickOwner(m_owner, [self](const OwnerData &owner) {
        if (!self)
            return;
        self->m_owner = owner;
        self->rebuild();
    });
}
