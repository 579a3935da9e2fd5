/*
 * Edits one address through local copies of its values: the constructor fills m_values and
 * m_defAddress from the arguments, the editors and the switch write each change back to them, and
 * the rest of the page reads them instead of the widgets. Long-pressing the recognition box sends
 * the clipboard text for analysis and puts the answer into the same values. Saving checks the
 * values, then either hands the record to the opener or posts it and hands back the id. Cancelling
 * compares the values with the record and asks before dropping changes. Saving, cancelling and
 * recognizing are coroutines started without being awaited, so flags and guarded pointers protect
 * the page while they are suspended.
 */
#include "pages/base/customer/info_address_page.h"

#include "model/cust_address_model.h"
#include "model/firm.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// A missing key yields an invalid variant and text such as "abc" fails to convert; both give no id
// instead of 0, which would pass for a real one. The string "12" still converts to 12.
std::optional<qint64> variantId(const QVariant &v)
{
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return id;
}

// Keeps "no value" apart from an empty string, because changed() treats the two differently.
std::optional<QString> variantText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

Result<InfoAddressPage::Args> InfoAddressPage::Args::fromVariant(const QVariant &arguments)
{
    // An invalid variant is let through: it turns into an empty map, so the page opens with an
    // empty record and no customer id. Any other type than a map is an error.
    if (arguments.isValid() && arguments.typeId() != QMetaType::QVariantMap)
        return makeError(QStringLiteral("the address page takes a map"));
    const QVariantMap map = arguments.toMap();
    Args args;
    args.tpId = variantId(map.value(QStringLiteral("tp_id")));
    const QVariantMap a = map.value(QStringLiteral("address")).toMap();
    args.address.id = variantId(a.value(QStringLiteral("id")));
    args.address.tpId = variantId(a.value(QStringLiteral("tp_id")));
    args.address.firmId = variantId(a.value(QStringLiteral("firm_id")));
    args.address.linkman = variantText(a.value(QStringLiteral("linkman")));
    args.address.tel = variantText(a.value(QStringLiteral("tel")));
    args.address.address = variantText(a.value(QStringLiteral("address")));
    args.address.shopName = variantText(a.value(QStringLiteral("shop_name")));
    // The flag is touched just when the key is there, since toBool() on a missing value would give
    // false and hide from the constructor that nothing was stored.
    if (a.contains(QStringLiteral("def_address")))
        args.address.defAddress = a.value(QStringLiteral("def_address")).toBool();
    return args;
}

InfoAddressPage::InfoAddressPage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("InfoAddressPage"));
    const CustomerAddressData &a = m_args.address;
    // The order must match the Field enum (Linkman 0, Tel 1, Address 2), which indexes m_values,
    // m_fields and the infos table in buildBody().
    m_values = {a.linkman.value_or(QString()), a.tel.value_or(QString()), a.address.value_or(QString())};
    // A new address starts as the customer's default one.
    m_defAddress = a.defAddress.value_or(true);
}

QWidget *InfoAddressPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("客户收货地址")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *InfoAddressPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *card = new FieldCard;
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(15, 5, 15, 15);
    struct FieldInfo
    {
        QString title;
        KeyboardType keyboard;
        int maxLines;
    };
    const std::array<FieldInfo, 3> infos{{
        {tt(QStringLiteral("收货人")), KeyboardType::text(), 1},
        {tt(QStringLiteral("电话")), KeyboardType::number(), 1},
        {tt(QStringLiteral("详细地址")), KeyboardType{KeyboardType::Kind::Multiline}, 3},
    }};
    for (int i = 0; i < 3; ++i) {
        const FieldInfo &info = infos[size_t(i)];
        TextEditor::Params p;
        p.initialText = m_values[size_t(i)];
        p.keyboardType = info.keyboard;
        p.maxLines = info.maxLines;
        // Only the detailed address is limited while typing; save() checks the length of the other
        // two.
        if (i == Address)
            p.maxLength = kMaxAddress;
        p.font = sysFont(14.2);
        p.height = i == Address ? 70 : 36;
        p.fillColor = st.pageBackground;
        // The index is captured by value, so each editor writes to its own slot, and m_values is
        // current whenever save() or changed() reads it.
        p.onChange = [this, i](const QString &text) { m_values[size_t(i)] = text; };
        auto *editor = new TextEditor(std::move(p));
        editor->setObjectName(QStringLiteral("addressField%1").arg(i));
        m_fields[size_t(i)] = editor;
        rows->addSpacing(10);
        rows->addWidget(plainLabel(info.title, 14.2, st.text, QFont::Bold));
        rows->addSpacing(6);
        rows->addWidget(editor);
    }
    rows->addSpacing(12);
    rows->addWidget(buildRecognitionBox());

    StatusBar::Params sp;
    sp.title = plainLabel(tt(QStringLiteral("默认地址")), 14.2, st.text, QFont::Bold);
    sp.titleWidth = 100;
    sp.captions = QStringList{QStringLiteral("否"), QStringLiteral("是")};
    sp.status = m_defAddress;
    sp.onChanged = [this](bool on) { m_defAddress = on; };
    m_default = new StatusBar(sp);
    m_default->setObjectName(QStringLiteral("addressDefault"));
    rows->addSpacing(6);
    rows->addWidget(m_default);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 12, 15, 15);
    column->addWidget(card);
    column->addStretch(1);
    return body;
}

QWidget *InfoAddressPage::buildRecognitionBox()
{
    const ThemeData &theme = currentTheme();
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(10, 10, 10, 10);

    SuperRichText::Options idle;
    idle.style = RichTextStyle{12, 400, theme.page.secondaryText};
    idle.textAlign = Qt::AlignHCenter;
    m_recogIdle = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{14, 700, theme.primary})},
                                    QStringLiteral("┋") + tt(QStringLiteral("长按智能识别")) + QStringLiteral("┋\n\n") +
                                        tt(QStringLiteral("可先在微信长按复制客户地址，后在此识别")),
                                    idle);
    m_recogIdle->setObjectName(QStringLiteral("recognitionIdle"));
    // The box takes the press: the text under it must not start a selection.
    m_recogIdle->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(m_recogIdle);

    m_recogBusy = new QWidget;
    m_recogBusy->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *busy = new QVBoxLayout(m_recogBusy);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(6);
    SuperRichText::Options copied;
    copied.style = RichTextStyle{12, 400, theme.page.text};
    copied.textAlign = Qt::AlignHCenter;
    copied.maxLines = 2;
    copied.overflow = TextOverflow::Ellipsis;
    m_recogText = new SuperRichText({}, QString(), copied);
    m_recogText->setObjectName(QStringLiteral("recognitionText"));
    busy->addWidget(m_recogText);
    auto *running = plainLabel(tt(QStringLiteral("正在识别...")), 12, theme.primary);
    running->setAlignment(Qt::AlignCenter);
    busy->addWidget(running);
    stack->addWidget(m_recogBusy);

    ExIconButton::Params p;
    p.text = content;
    p.borderColor = QColor::fromRgba(0xFFDDDDDD);
    p.borderRadius = CornerRadii::all(6);
    p.padding = QMargins();
    p.onLongPress = [this] {
        recognize(); // not awaited
    };
    m_recogBox = new ExIconButton(p);
    m_recogBox->setObjectName(QStringLiteral("recognitionBox"));
    // Sets the new widgets from m_recognition, so a body rebuilt while a recognition runs shows
    // the busy state at once.
    showRecognition();
    return m_recogBox;
}

void InfoAddressPage::showRecognition()
{
    if (!m_recogBox)
        return;
    // The copied text doubles as the running flag. That works because recognize() refuses blank
    // text before it stores anything here.
    const bool running = !m_recognition.isEmpty();
    m_recogIdle->setVisible(!running);
    m_recogBusy->setVisible(running);
    m_recogText->setText(m_recognition);
}

// Runs one recognition from clipboard to fields. m_recognition is set before the first wait and
// cleared at the end, so the box stays busy through the request and the overwrite question.
QCoro::Task<void> InfoAddressPage::recognize()
{
    // A second long press during a running recognition does nothing; otherwise two answers could
    // overwrite each other's result.
    if (!m_recognition.isEmpty())
        co_return;
    takeFocusAway();
    const QString copied = QGuiApplication::clipboard()->text();
    // Text of nothing but spaces or line breaks counts as nothing copied. Other text is sent on
    // untrimmed.
    if (copied.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("你没有复制任何地址信息，无法识别！")));
        co_return;
    }
    // The page can be destroyed while the coroutine is suspended. Every co_await below is followed
    // by a check of this pointer before a member is touched.
    QPointer<InfoAddressPage> self(this);
    m_recognition = copied;
    showRecognition();
    const std::optional<AnalysisAddressData> found = co_await CustAddressModel::analysisAddress(copied);
    if (!self)
        co_return;
    if (!found) {
        uiToast(tt(QStringLiteral("地址识别失败！")));
    } else {
        // The values are read after the answer has come, so text typed during the wait counts too.
        // One non-empty field is enough to ask: a phone number alone brings up the question, three
        // empty fields are filled straight away.
        const bool filled =
            std::any_of(m_values.cbegin(), m_values.cend(), [](const QString &v) { return !v.isEmpty(); });
        bool overwrite = true;
        if (filled) {
            overwrite = co_await showConfirmDialog(tt(QStringLiteral("确认覆盖原有地址？")));
            if (!self)
                co_return;
        }
        if (overwrite) {
            // Several names or numbers share one field, so "A" and "B" become "A,B". A part that
            // was not recognized becomes empty: overwriting replaces all three values and leaves
            // no old one mixed in.
            m_values[Linkman] = found->names.value_or(QStringList()).join(u',');
            m_values[Tel] = found->tels.value_or(QStringList()).join(u',');
            m_values[Address] = found->address.value_or(QString());
            for (int i = 0; i < 3; ++i)
                if (m_fields[size_t(i)])
                    m_fields[size_t(i)]->setText(m_values[size_t(i)]);
        }
    }
    // Reached after success, failure and a declined overwrite alike. Leaving the text set would
    // keep the box busy and block each later long press.
    m_recognition.clear();
    showRecognition();
}

void InfoAddressPage::onSaveInfo()
{
    // The coroutine runs up to its first wait and goes on by itself after the returned task is
    // dropped.
    save(); // not awaited
}

void InfoAddressPage::onCancelInfo()
{
    cancel(); // not awaited
}

bool InfoAddressPage::changed() const
{
    const CustomerAddressData &a = m_args.address;
    // A value the record lacks counts as changed, so a new address always asks.
    const auto differs = [](const std::optional<QString> &stored, const QString &typed) {
        return !stored || *stored != typed;
    };
    // With a stored phone "555" and "555" in the field nothing differs. A stored empty string
    // equals an empty field, while an unset one does not. An unset default flag differs from both
    // switch positions.
    return differs(a.linkman, m_values[Linkman]) || differs(a.tel, m_values[Tel]) ||
           differs(a.address, m_values[Address]) || a.defAddress != std::optional<bool>(m_defAddress);
}

QCoro::Task<void> InfoAddressPage::cancel()
{
    // One question at a time, and no leaving while a post is under way, since save() closes the
    // page itself when the id arrives.
    if (m_asking || m_saving)
        co_return;
    QPointer<InfoAddressPage> self(this);
    if (changed()) {
        m_asking = true;
        const bool leave = co_await showConfirmDialog(tt(QStringLiteral("确认放弃输入的内容吗？")));
        if (!self)
            co_return;
        // Cleared before the answer is looked at, so that after choosing to stay the user can
        // cancel again later.
        m_asking = false;
        if (!leave)
            co_return;
    }
    Routes::inst().back();
}

// The checks run from permission to content to length; the first that fails shows its message and
// ends the save with the record unchanged.
QCoro::Task<void> InfoAddressPage::save()
{
    if (m_saving)
        co_return;
    if (!Firm::data.modifyTp) {
        uiToast(tt(QStringLiteral("你没有权限修改")));
        co_return;
    }
    if (m_values[Address].isEmpty()) {
        uiToast(tt(QStringLiteral("详细地址不能为空")));
        co_return;
    }
    // The limit itself is allowed: with kMaxName at 100, a phone of 100 characters passes and one
    // of 101 is refused.
    if (m_values[Tel].size() > kMaxName) {
        uiToast(tt(QStringLiteral("电话输入太长")));
        co_return;
    }
    if (m_values[Linkman].size() > kMaxName) {
        uiToast(tt(QStringLiteral("收货人名称太长")));
        co_return;
    }
    // Needed although the editor has a limit, because recognize() writes its result straight into
    // m_values.
    if (m_values[Address].size() > kMaxAddress) {
        uiToast(tt(QStringLiteral("详细地址文字太长")));
        co_return;
    }
    // Starts from a copy so that the ids and the shop name, which this page does not show, go back
    // as they came.
    CustomerAddressData record = m_args.address;
    record.linkman = m_values[Linkman];
    record.tel = m_values[Tel];
    record.address = m_values[Address];
    record.defAddress = m_defAddress;
    m_args.address = record;
    // A customer not stored yet keeps the address with its own save.
    if (!m_args.tpId) {
        // What decides is the customer id given to the page, not the one inside the record. The
        // opener gets a CustomerAddressData here and a qint64 after a post, so it has to tell the
        // two apart.
        Routes::inst().back(QVariant::fromValue(record));
        co_return;
    }
    QPointer<InfoAddressPage> self(this);
    // Set before the wait so that a second save or a cancel returns at its first check, and
    // cleared once the answer is in so that a refused save can be tried again.
    m_saving = true;
    const std::optional<qint64> id = co_await CustAddressModel::postAddress(record);
    if (!self)
        co_return;
    m_saving = false;
    // A refused save has been told by the request layer; the page stays with what was typed.
    if (!id)
        co_return;
    Routes::inst().back(QVariant::fromValue(*id));
}
