/*
 * Edits one staff member in a body that redraw throws away and builds again from m_state. loadData
 * fills the pools, takes over the record if there is one and sets m_loaded; until then save
 * refuses to run. Typed text goes straight into m_state without a rebuild, while the check rows
 * and the institution picker write their choice there and then call redraw. save checks the state,
 * asks its questions one after another, sends what userInfo makes of it and closes the page with
 * true. After a wait, the coroutines test a QPointer before they touch the page again.
 */
#include "pages/base/owner/owner_info_page.h"

#include "model/attr_model.h"
#include "model/cust_label_model.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "model/module_model.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTitleWidth = 90;

// An item without an id is left out, so ids 3, none and 7 give "3,7"; an empty list gives an empty
// text.
template <class T> QString joinedIds(const QList<T> &items)
{
    QStringList ids;
    for (const T &item : items) {
        std::optional<qint64> id;
        // Some entities wrap their id in a type with isSet() and optional(), others hold one that
        // converts to std::optional by itself. The test runs at compile time, so each item type
        // compiles only the branch that fits it.
        if constexpr (requires { item.id.isSet(); })
            id = item.id.optional();
        else
            id = item.id;
        if (id)
            ids << QString::number(*id);
    }
    return ids.join(u',');
}

// The member as the save sends it: every key whatever the flags, an administrator's rights all
// granted.
OwnerModel::UserInfo userInfo(const OwnerEditState &s, const std::optional<OwnerData> &record, qint64 shopId)
{
    // s.rights holds bare flags in the order of ownerRights(), so a right is found by its key's
    // position in that table. An administrator gets true before the table is read. A key the table
    // lacks gives false, so a misspelt key here would withhold the right from everyone but
    // administrators.
    const auto right = [&s](const char *key) {
        if (s.admin)
            return true;
        const auto table = ownerRights();
        for (int i = 0; i < kOwnerRightCount; ++i)
            if (qstrcmp(table[i].key, key) == 0)
                return s.rights[i];
        return false;
    };
    OwnerModel::UserInfo info;
    // A new member goes out with neither id nor userId. For an existing one both come from the
    // record the page was opened on, not from the edited state.
    info.id = record ? record->id : std::nullopt;
    info.shopId = shopId;
    info.name = s.name;
    info.code = s.code;
    info.tel = s.tel;
    info.admin = s.admin;
    info.login = s.login;
    info.viewCostPrice = right("view_cost_price");
    info.modifySalePrice = right("modify_sale_price");
    info.modifyBill = right("modify_bill");
    info.viewOtherBill = right("view_other_bill");
    info.moduleList = joinedIds(s.modules);
    info.blockList = joinedIds(s.blocks);
    info.attrList = joinedIds(s.attrs);
    info.tpLabelList = joinedIds(s.tpLabels);
    info.splLabelList = joinedIds(s.splLabels);
    info.whseList = joinedIds(s.whses);
    info.shopList = joinedIds(s.visibleShops);
    info.userId = record ? record->userId : std::nullopt;
    info.deleteBill = right("delete_bill");
    info.receiptBill = right("receipt_bill");
    info.placeBill = right("place_bill");
    info.modifyTemplate = right("modify_template");
    info.modifyGoods = right("modify_goods");
    info.modifyTp = right("modify_tp");
    return info;
}

// Shared by the warning on leaving the field and the check in save, so the two cannot disagree
// about what an account looks like.
bool accountShape(const QString &text)
{
    return LoginModel::matchedTel(text) || LoginModel::matchedEmail(text);
}

} // namespace

// A reading error is passed on to the caller. An absent record is no error: owner stays empty and
// the page opens for a new member.
Result<OwnerInfoPage::Args> OwnerInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<OwnerData>> owner = routeOptionalValue<OwnerData>(arguments, "staff record");
    if (!owner)
        return owner.error();
    return Args{.owner = *owner};
}

OwnerInfoPage::OwnerInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("OwnerInfoPage"));
}

QWidget *OwnerInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("员工详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> OwnerInfoPage::loadData()
{
    // Each load can outlast the page, and m_state dies with the page, so the pointer is tested
    // before every write that follows a wait.
    const QPointer<OwnerInfoPage> self(this);
    // A failed list leaves its pool empty; the client told the user why.
    QList<ShopListData> shops = co_await ShopModel::loadList(1, 40);
    if (!self)
        co_return;
    m_state.shops = std::move(shops);
    const QList<AttrPackageData> packages = co_await AttrModel::getAttrPackage();
    if (!self)
        co_return;
    for (const AttrPackageData &package : packages)
        m_state.attrPool << package.attrList;
    const QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    if (!self)
        co_return;
    for (const LabelGroupData &group : groups)
        m_state.labelPool << group.labelList;
    // Runs once the shops and both pools are in. Without a record the state keeps its defaults.
    if (m_args.owner)
        m_state.take(*m_args.owner);
    m_loaded = true;
    redraw();
    // Has to follow redraw: buildBody sets m_name, and redraw may itself move the focus to the
    // page.
    if (!m_args.owner && m_name)
        m_name->focusField();
}

void OwnerInfoPage::onShow()
{
    // Covers a page shown after its loads have ended; when they end later, loadData gives the
    // focus. An opened record leaves the name field alone in both places.
    if (!m_args.owner && m_loaded && m_name)
        m_name->focusField();
}

void OwnerInfoPage::redraw()
{
    QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
    // Read before rebuild, since the new body can change the scroll range and with it the bar's
    // value.
    const int top = bar->value();
    rebuild();
    // The new body is laid out on the next turn; the position is kept once it can be.
    QTimer::singleShot(0, this, [this, top] { scrollController->scrollArea()->verticalScrollBar()->setValue(top); });
    // Works once: the flag is cleared as the focus is given, so later redraws do not pull the
    // focus back to the account.
    if (m_focusAccount && m_account) {
        m_focusAccount = false;
        m_account->focusField();
    } else if (!isAncestorOf(QApplication::focusWidget())) {
        // A closed picker hands the focus back to the window; Alt+S and Esc need it here.
        setFocus(Qt::OtherFocusReason);
    }
}

QWidget *OwnerInfoPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    OwnerEditState &s = m_state;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel *hint = plainLabel(tt(QStringLiteral("可将需要业绩管理的多个销售员设置为员工，也可以设置多个可以登录本软件的操作员，登录账号输入他的手机号，员工登录后自行设置密码。")),
                              12, theme.general.hint);
    hint->setObjectName(QStringLiteral("ownerHint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(15, 10, 15, 10);
    column->addWidget(hint);

    QList<QWidget *> rows;
    {
        ItemEditor::Params p;
        p.title = plainLabel(tt(QStringLiteral("姓名")), 14.2, theme.page.text);
        p.titleWidth = kTitleWidth;
        p.iniValue = s.name;
        // No redraw here: a rebuild on each keystroke would replace the editor being typed in. The
        // next rebuild starts the field from m_state, so the text survives it.
        p.onChanged = [this](const QString &text) { m_state.name = text; };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("ownerName"));
        m_name = item->editor();
        rows << item;
    }
    rows << makeDivider(Qt::Horizontal);
    {
        auto *row = new OwnerCheckRow(
            tt(QStringLiteral("登录本软件")), tt(QStringLiteral("勾选即能使用本软件")), s.login,
            [this](bool on) {
                // Unticking only hides the rows that depend on it. The account, the administrator
                // flag and the institution stay in m_state and are back when it is ticked again.
                m_state.login = on;
                // Set before redraw, which uses the flag up once the account field exists.
                m_focusAccount = on && !m_args.owner;
                redraw();
            },
            !isSys());
        row->setObjectName(QStringLiteral("ownerLogin"));
        rows << row;
    }
    // The account field is built only for a member who logs in. Without this, accountField() could
    // still hand out the field of the previous body.
    m_account.clear();
    if (s.login) {
        rows << makeDivider(Qt::Horizontal);
        {
            RichTextStyle small;
            small.size = 11;
            small.color = theme.general.hint;
            SuperRichText::Options o;
            o.style.size = 14.2;
            o.style.color = theme.page.text;
            ItemEditor::Params p;
            p.title = new SuperRichText({MarkerText(QStringLiteral("┋"), small)},
                                        tt(QStringLiteral("登录账号\n┋员工手机或邮箱┋")), o);
            p.titleWidth = kTitleWidth;
            p.iniValue = s.code;
            p.onChanged = [this](const QString &text) { m_state.code = text; };
            // A warning only: the text stays, and the save refuses it.
            p.onBlur = [](const QString &text) {
                if (!accountShape(text))
                    uiToast(tt(QStringLiteral("必须输入正确的手机号或邮箱地址！")));
            };
            auto *item = new ItemEditor(std::move(p));
            item->setObjectName(QStringLiteral("ownerAccount"));
            m_account = item->editor();
            rows << item;
        }
        rows << makeDivider(Qt::Horizontal);
        {
            auto *row = new OwnerCheckRow(
                tt(QStringLiteral("管理员")), tt(QStringLiteral("勾选拥有全部权限")), s.admin,
                [this](bool on) {
                    m_state.admin = on;
                    redraw();
                },
                !isSys());
            row->setObjectName(QStringLiteral("ownerAdmin"));
            rows << row;
        }
        rows << makeDivider(Qt::Horizontal);
        {
            ClickSelectItem<QString>::Params p;
            p.title = tt(QStringLiteral("机构"));
            p.subtitle = tt(QStringLiteral("设置员工做单数据归属机构"));
            // The hint under the title stays on one line.
            p.titleWidth = 150;
            for (const ShopListData &shop : s.shops)
                p.items << shop.name;
            // The name shown comes from ownShop(), the marked position from shopIndex. An index
            // outside the loaded list marks nothing, yet the name can still be shown.
            const std::optional<ShopListData> own = s.ownShop();
            p.value = own ? own->name : QString();
            if (s.shopIndex >= 0 && s.shopIndex < s.shops.size())
                p.selectedIndex = s.shopIndex;
            p.onSelected = [this](int index) {
                m_state.shopIndex = index;
                m_state.outsideShop.reset();
                redraw();
            };
            auto *item = new ClickSelectItem<QString>(std::move(p));
            item->setObjectName(QStringLiteral("ownerShop"));
            rows << item;
        }
    }
    column->addWidget(FieldCard::column(rows));
    // An administrator needs no detailed rights, as userInfo sends every one as granted; a member
    // who does not log in has no use for them.
    if (s.login && !s.admin)
        column->addWidget(new OwnerPowerWidget(this, &m_state, [this] { redraw(); }));
    column->addSpacing(60);
    column->addStretch(1);
    return body;
}

void OwnerInfoPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> OwnerInfoPage::save()
{
    if (m_saving || !m_loaded)
        co_return;
    const QPointer<OwnerInfoPage> self(this);
    // Set only after the guard above, so a second call turned away there cannot clear the flag of
    // the save still running.
    m_saving = true;
    // Every way out of the save lets the next one start.
    struct Release
    {
        // The object lives in the coroutine's frame and can be destroyed after the page, hence a
        // QPointer and the test in the destructor.
        QPointer<OwnerInfoPage> page;
        ~Release()
        {
            if (page)
                page->m_saving = false;
        }
    } release{self};
    OwnerEditState &s = m_state;

    if (s.name.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("名称不能为空!")));
        co_return;
    }
    if (s.login && s.code.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("登录账号不能为空!")));
        co_return;
    }
    if (s.login && !accountShape(s.code)) {
        UiTipsOptions o;
        o.title = tt(QStringLiteral("提示"));
        co_await uiTips(tt(QStringLiteral("员工登录账号必须输入正确的手机号或邮箱地址！因为需要接收系统验证码。")), o);
        co_return;
    }
    // The save needs an institution the member's bills belong to.
    const std::optional<ShopListData> own = s.ownShop();
    // The id is tested here as well because it is dereferenced further down, when the save is
    // sent.
    if (!own || !own->id) {
        uiToast(tt(QStringLiteral("请选择机构")));
        co_return;
    }
    if (s.login && isNew()) {
        // A copy, so that the message below names the account that was looked up, whatever happens
        // to the field during the wait.
        const QString code = s.code;
        const std::optional<SearchCodeData> found = co_await LoginModel::searchCode(code);
        // No answer means the lookup did not succeed, and the save stops. An answer without an id
        // means the account is free.
        if (!self || !found)
            co_return;
        if (found->id) {
            co_await uiTips(ttArgs(QStringLiteral("员工登录账号【%s】在系统中已经注册，不能使用！"), {code}));
            co_return;
        }
    }
    if (s.login && !s.admin && s.modules.isEmpty()) {
        const bool go = co_await uiConfirm(tt(QStringLiteral("没有给员工设定任何可用模块，确认保存吗？")));
        if (!self || !go)
            co_return;
    }
    // An empty visibleShops means no limit, so the question is asked only when there is a choice
    // and it lacks the member's own institution.
    const bool ownVisible = std::any_of(s.visibleShops.cbegin(), s.visibleShops.cend(),
                                        [&own](const ShopListData &shop) { return shop.id == own->id; });
    if (!s.visibleShops.isEmpty() && !ownVisible) {
        const bool go =
            co_await uiConfirm(ttArgs(QStringLiteral("员工所属机构【%s】将自动加入可查看的机构范围，确认继续保存吗？"), {own->name}));
        if (!self || !go)
            co_return;
        // With institutions 1, 2 and 3 loaded, 3 the member's own and 1 and 2 visible, the choice
        // becomes 1, 2, 3. That is all of them, so it is cleared and goes out as an empty
        // shopList.
        s.visibleShops << *own;
        // A choice that now holds every loaded institution is no limit.
        const bool all = std::all_of(s.shops.cbegin(), s.shops.cend(), [&s](const ShopListData &shop) {
            return std::any_of(s.visibleShops.cbegin(), s.visibleShops.cend(),
                               [&shop](const ShopListData &v) { return v.id == shop.id; });
        });
        if (all)
            s.visibleShops.clear();
        // Shows the widened choice at once. It stays in m_state even if the next question is
        // answered with no.
        redraw();
    }
    const bool go = co_await uiConfirm(tt(QStringLiteral("确认保存吗？")));
    if (!self || !go)
        co_return;
    const bool saved = co_await OwnerModel::saveUserInfo(userInfo(s, m_args.owner, *own->id));
    if (!self || !saved)
        co_return;
    const std::optional<qint64> userId = m_args.owner ? m_args.owner->userId : std::nullopt;
    // Both ids must be known: a new member or one without a userId is never taken for the
    // signed-in user.
    if (userId && Firm::data.userId && *userId == *Firm::data.userId) {
        // One's own rights and modules apply at once.
        co_await Firm::loadFirmInfo();
        Firm::loadBillDefaultInfo(); // not awaited
        // A failed reload keeps the modules the user has now.
        if (std::optional<ModuleMap> modules = co_await ModuleModel::tryModuleList())
            Firm::moduleList = std::move(*modules);
        // The reloads above touch only Firm's static data and so run on without the page; closing
        // it needs the page to be there.
        if (!self)
            co_return;
    }
    // The staff list reloads when it receives this true.
    Routes::inst().back(true);
}
