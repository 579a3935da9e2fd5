/*
 * Shows a customer's statement as an image and lets the user choose its columns, share it as a PNG
 * or mail it. The model is shared with the caller; buildLayout freezes it with the settings and
 * firm details, so a change reaches the viewer only through redraw, while buildPng makes a layout
 * of its own. The longer jobs are coroutines that the buttons start without awaiting, and the page
 * may be gone when one resumes. They therefore copy what they need first, or test a QPointer
 * before they use the page again.
 */
#include "pages/report/statement/statement_preview_page.h"

#include "model/firm.h"
#include "model/tp_model.h"
#include "pages/config/email_config_page.h"
#include "services/sys_email.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

namespace {

constexpr int kConfigWidth = 420;
// 100 seconds is only an upper limit; buildPng dismisses the toast itself as soon as the rendering
// returns.
constexpr int kBuildToastMs = 100000;
// Glyphs of the icon font.
constexpr int kCloseGlyph = 0xE620;
constexpr int kMailGlyph = 0xE0BE;
constexpr int kShareGlyph = 0xE80D;
// Indexed by the value that a press stores in the align setting.
constexpr int kAlignGlyphs[3] = {0xE236, 0xE234, 0xE237};

// The button is returned without a parent and gets one when its layout is installed on a widget.
ExIconButton *floatingButton(const QString &text, const QString &tip, int glyph, const QString &name,
                             std::function<void()> onPressed)
{
    const QColor primary = currentTheme().primary;
    ExIconButton::Params p;
    p.icon = glyph;
    p.text = buttonLabel(text, TextStyle{12, QFont::Normal, Qt::white});
    p.infoStyle = ButtonInfoStyle::CIT;
    p.iconSize = 20;
    p.color = Qt::white;
    p.backgroundColor = primary;
    p.width = 46;
    p.height = 46;
    p.borderRadius = CornerRadii::all(26);
    p.boxShadow = {BoxShadow{QColor(0, 0, 0, 60), 6, QPointF(0, 2)}};
    p.tooltip = tip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

QString failureText(const QString &why)
{
    return tt(QStringLiteral("分享失败")) + QStringLiteral(": ") + why;
}

} // namespace

StatementPreviewPage::StatementPreviewPage(std::shared_ptr<StatementModel> model, QWidget *parent)
    : InfoPageState(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("StatementPreviewPage"));
    // The column table is made once, from the simple mode the caller left the model in.
    m_settings = StatementPreviewSettings::read(m_model->simpleMode, m_model->moneyTitle);
}

// The fixed width applies in desktop mode only; elsewhere the route keeps its default options.
QCoro::Task<void> StatementPreviewPage::open(std::shared_ptr<StatementModel> model)
{
    ToOptions options;
    if (ENV::desktopMode)
        options.width = 480;
    co_await Routes::inst().to(new StatementPreviewPage(std::move(model)), options);
}

// The page can be destroyed during the load, so the model is held by a local pointer and members
// are used again only after the check of self.
QCoro::Task<void> StatementPreviewPage::loadData()
{
    QPointer<StatementPreviewPage> self(this);
    const std::shared_ptr<StatementModel> model = m_model;
    // A load the caller started goes on; the image shows what the model holds then.
    if (!model->loading)
        co_await model->loadList(true, {.pageSize = kPageSize});
    // Comes before the check so that toasts left from the load go away even when the page no
    // longer exists.
    uiDismissToasts();
    if (!self)
        co_return;
    m_loaded = true;
    // A page that is not visible is not redrawn here; it is only marked as loaded.
    if (isVisible())
        redraw();
}

// Every call makes a new layout that is not changed afterwards, so the viewer or a running export
// can hold one while the model or the settings move on.
std::shared_ptr<const StatementPreviewLayout> StatementPreviewPage::buildLayout() const
{
    const StatementPreviewLayout::Firm firm{Firm::data.firmName, Firm::data.tel.value_or(QString())};
    return std::make_shared<const StatementPreviewLayout>(StatementPreviewLayout::build(*m_model, m_settings, firm));
}

// Null until buildBody has created the viewer.
std::shared_ptr<const StatementPreviewLayout> StatementPreviewPage::shownLayout() const
{
    return m_viewer ? m_viewer->imageLayout() : nullptr;
}

// Does nothing before the body exists; buildBody gives the new viewer its first layout itself.
void StatementPreviewPage::redraw()
{
    if (m_viewer)
        m_viewer->setImageLayout(buildLayout());
}

QWidget *StatementPreviewPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("分享对账单")));
    t->setObjectName(QStringLiteral("previewTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> StatementPreviewPage::buildHeaderActions()
{
    ExIconButton::Params p;
    p.text = buttonLabel(tt(QStringLiteral("配置")), TST::primary());
    p.padding = QMargins(8, 3, 8, 3);
    // The callback holds a guarded pointer, so a press that arrives after the page is gone does
    // nothing.
    QPointer<StatementPreviewPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->openConfig(); // not awaited
    };
    auto *config = new ExIconButton(std::move(p));
    config->setObjectName(QStringLiteral("previewConfig"));
    return {config};
}

QWidget *StatementPreviewPage::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("previewBody"));
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    m_viewer = new StatementPreviewViewer;
    m_viewer->setObjectName(QStringLiteral("previewViewer"));
    // The load may not have finished yet. The image then shows what the model holds so far, and
    // loadData replaces it through redraw.
    m_viewer->setImageLayout(buildLayout());
    grid->addWidget(m_viewer, 0, 0);

    QPointer<StatementPreviewPage> self(this);
    // The buttons go into the same grid cell as the viewer and are added after it, so they float
    // above the image in its lower right corner.
    auto *buttons = new QWidget;
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 16, 16);
    column->setSpacing(12);
    column->addWidget(floatingButton(tt(QStringLiteral("邮件")), tt(QStringLiteral("发送对账单到客户邮箱")), kMailGlyph,
                                     QStringLiteral("previewMail"), [self] {
                                         if (self)
                                             self->sendEmail(); // not awaited
                                     }));
    column->addWidget(floatingButton(tt(QStringLiteral("分享")), tt(QStringLiteral("分享下载图片")), kShareGlyph,
                                     QStringLiteral("previewShare"), [self] {
                                         if (self)
                                             self->share(); // not awaited
                                     }));
    grid->addWidget(buttons, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    return body;
}

// Layout and size limit are taken before the wait, and no member is used after it. The export thus
// shows the statement as it was at the press, even if the page closes meanwhile.
QCoro::Task<Result<QByteArray>> StatementPreviewPage::buildPng()
{
    QPointer<StatementPreviewPage> self(this);
    const std::shared_ptr<const StatementPreviewLayout> layout = buildLayout();
    const qint64 limit = m_captureLimit;
    uiToast(tt(QStringLiteral("正在构建图片......")), kBuildToastMs);
    // The toast shows before the rendering holds the event loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    const Result<StatementPng> png = captureStatementPng(layout, limit);
    // Placed before the result is examined, so the toast goes away on failure too and does not
    // cover the caller's error message.
    uiDismissToasts();
    if (!png)
        co_return png.error();
    co_return png.value().bytes;
}

QCoro::Task<void> StatementPreviewPage::share()
{
    QPointer<StatementPreviewPage> self(this);
    // Copied before the first wait, because the page and its members may be gone when the picture
    // is ready.
    const QString name = m_model->name;
    const Result<QByteArray> png = co_await buildPng();
    if (!png) {
        uiToast(failureText(png.error().message));
        co_return;
    }
    // The random part keeps two shares of the same customer's statement from having the same file
    // name.
    const QString fileName = name + tt(QStringLiteral("对账单")) + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Result<std::optional<QString>> saved =
        co_await MediaPicker::shareBytesFile(png.value(), fileName, QStringLiteral("image/png"));
    if (!saved)
        uiToast(saved.error().message);
}

// Checks what is needed in order: the sender's mailbox, then the customer's address, then the
// picture. The costly rendering starts only once both addresses are there.
QCoro::Task<void> StatementPreviewPage::sendEmail()
{
    QPointer<StatementPreviewPage> self(this);
    const std::shared_ptr<StatementModel> model = m_model;
    const FirmData &firm = Firm::data;
    // One missing value out of address, host and password is enough to send the user to the
    // mailbox settings.
    if (firm.email.isEmpty() || firm.smtpHost.isEmpty() || firm.smtpPassword.isEmpty()) {
        const bool go =
            co_await uiConfirm(tt(QStringLiteral("您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置")));
        // The send ends here whatever the answer, so after filling in the settings the user has to
        // press the mail button again.
        if (go)
            Routes::inst().to<EmailConfigPage>(); // not awaited
        co_return;
    }
    if (model->email.value_or(QString()).trimmed().isEmpty()) {
        // The answer is kept in the shared model, so the next send from this statement does not
        // ask again. An address that is still blank ends the send without a message.
        model->email = co_await TpModel::updateTpEmail(model->tpId, model->name);
        if (model->email.value_or(QString()).trimmed().isEmpty())
            co_return;
    }
    // buildPng is a member and reads the page's settings, so the page must be checked after the
    // dialogs above.
    if (!self)
        co_return;
    const Result<QByteArray> png = co_await buildPng();
    if (!png) {
        uiToast(failureText(png.error().message));
        co_return;
    }
    // Rendering waits too, so the page is checked once more. If the user has left it by now, the
    // mail is not sent.
    if (!self || !self->isVisible())
        co_return;
    const QString subject = model->name + u' ' + model->timeScopeStr() + u' ' + tt(QStringLiteral("对账单"));
    co_await SysEmail::sendTpEmail(png.value(), QPointer<QObject>(self.data()), model->email.value_or(QString()),
                                   subject, QStringLiteral("png"));
}

QCoro::Task<void> StatementPreviewPage::openConfig()
{
    QPointer<StatementPreviewPage> self(this);
    const QVariant answer = co_await showCustomDialog(buildConfigPanel());
    // Only the save button answers with true. With another answer nothing is written to the
    // preferences and the image is not redrawn here.
    if (!self || answer != QVariant(true))
        co_return;
    // The panel's controls have already changed m_settings while it was open, so saving only has
    // to write them out and redraw.
    m_settings.store();
    redraw();
}

// Each control writes its value into m_settings at once; the buttons at the top only decide the
// dialog's answer, which openConfig evaluates.
QWidget *StatementPreviewPage::buildConfigPanel()
{
    const ThemeData &theme = currentTheme();
    const QColor text = theme.components.textColor;
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("previewConfigDialog"));
    panel->setFixedWidth(kConfigWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(4);

    auto *head = new QHBoxLayout;
    ExIconButton::Params close;
    close.icon = kCloseGlyph;
    close.color = text;
    // The raw pointer is enough here, because the button is a child of the panel and is destroyed
    // with it.
    close.onPressed = [panel] { popDialog(panel); };
    auto *closeButton = new ExIconButton(std::move(close));
    closeButton->setObjectName(QStringLiteral("previewConfigClose"));
    head->addWidget(closeButton);
    QLabel *caption = plainLabel(tt(QStringLiteral("请勾选要显示的内容")), 15, text);
    caption->setAlignment(Qt::AlignCenter);
    head->addWidget(caption, 1);
    ExIconButton::Params save;
    save.text = buttonLabel(tt(QStringLiteral("保存")), TST::primary());
    save.padding = QMargins(8, 3, 8, 3);
    save.onPressed = [panel] { popDialog(panel, true); };
    auto *saveButton = new ExIconButton(std::move(save));
    saveButton->setObjectName(QStringLiteral("previewConfigSave"));
    head->addWidget(saveButton);
    column->addLayout(head);

    QPointer<StatementPreviewPage> self(this);
    for (int i = 0; i < m_settings.columns.size(); ++i) {
        const StatementColumn &c = m_settings.columns.at(i);
        auto *row = new QHBoxLayout;
        ExCheckBox::Params check;
        check.title = plainLabel(c.title, 14, text);
        check.value = c.shown;
        // Captures the index and not the column reference c, which is only good while the panel is
        // being built.
        check.onChanged = [self, i](bool on) {
            if (self)
                self->m_settings.columns[i].shown = on;
        };
        auto *box = new ExCheckBox(std::move(check));
        box->setObjectName(QStringLiteral("previewColumnCheck%1").arg(i));
        row->addWidget(box);
        row->addStretch(1);
        row->addWidget(plainLabel(tt(QStringLiteral("宽度")), 13, theme.page.secondaryText));
        TextEditor::Params width;
        width.initialText = numToStr(c.width);
        width.keyboardType = KeyboardType::number(true);
        width.decimalLength = 2;
        width.textAlign = Qt::AlignRight;
        width.width = 90;
        width.maxLength = 8;
        width.borderColor = theme.general.divider;
        width.height = 30;
        // The number is stored as typed, without a range check. A width of -5 stays in the table,
        // but shownWidth counts it as 0.
        width.onChange = [self, i](const QString &typed) {
            if (self)
                self->m_settings.columns[i].width = strToDouble(typed);
        };
        auto *field = new TextEditor(std::move(width));
        field->setObjectName(QStringLiteral("previewColumnWidth%1").arg(i));
        row->addWidget(field);
        column->addLayout(row);
    }

    auto *last = new QHBoxLayout;
    ExCheckBox::Params firm;
    firm.title = plainLabel(tt(QStringLiteral("显示公司信息")), 14, text);
    firm.value = m_settings.showFirm;
    firm.onChanged = [self](bool on) {
        if (self)
            self->m_settings.showFirm = on;
    };
    auto *firmBox = new ExCheckBox(std::move(firm));
    firmBox->setObjectName(QStringLiteral("previewShowFirm"));
    last->addWidget(firmBox);
    last->addStretch(1);
    // The list is shared because each button's callback is made before the list is complete. The
    // first button's copy still sees the two added after it. Holding guarded pointers, the list
    // does not keep the buttons alive.
    auto alignButtons = std::make_shared<QList<QPointer<ExIconButton>>>();
    // Recolours all the buttons on each choice, so the earlier one loses its highlight. The theme
    // is read at that moment, not when the panel was built.
    const auto paintAlign = [alignButtons](int chosen) {
        for (int k = 0; k < alignButtons->size(); ++k)
            if (ExIconButton *b = alignButtons->at(k))
                b->setIconColor(k == chosen ? currentTheme().primary : currentTheme().page.secondaryText);
    };
    for (int k = 0; k < 3; ++k) {
        ExIconButton::Params a;
        a.icon = kAlignGlyphs[k];
        a.onPressed = [self, k, paintAlign] {
            if (!self)
                return;
            self->m_settings.align = k;
            paintAlign(k);
        };
        a.width = 26;
        a.height = 26;
        auto *b = new ExIconButton(std::move(a));
        b->setObjectName(QStringLiteral("previewAlign%1").arg(k));
        *alignButtons << b;
        last->addWidget(b);
    }
    const int align = m_settings.align;
    // Follows the rule that build uses for the firm block: a stored value of 7 lights the third
    // button, and the setting itself stays 7 until a button is pressed.
    paintAlign(align == 0 ? 0 : align == 1 ? 1 : 2);
    column->addLayout(last);
    return panel;
}
