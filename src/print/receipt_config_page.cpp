/*
 * Lets the user edit four receipt printer settings and posts them to the server. The constructor
 * copies the loaded settings into members, the controls built by buildBody write each change back
 * to those members, and save() sends them. Only after the server accepts are the settings in
 * Firm::receiptConfig replaced, which the receipt printing code reads, so a failed save leaves
 * them as they were.
 */
#include "print/receipt_config_page.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

ReceiptConfigPage::ReceiptConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("ReceiptConfigPage"));
    // The phone layout loads the settings after login; without them, nothing is fed, opened or cut.
    const std::optional<ReceiptConfigEntity> &config = Firm::receiptConfig;
    m_iniLines = QString::number(config ? config->iniFeedLines.get() : 0);
    m_endLines = QString::number(config ? config->endFeedLines.get() : 0);
    m_openTill = config && config->openTill.get();
    m_cutPaper = config && config->cutPaper.get();
}

QWidget *ReceiptConfigPage::title()
{
    return buttonLabel(tt(QStringLiteral("蓝牙小票打印设置")), currentTheme().components.appBarTitle);
}

// Takes its start values from the members, not from Firm::receiptConfig, so building again shows
// the user's unsaved edits. The control pointers are set anew each time.
QWidget *ReceiptConfigPage::buildBody()
{
    using namespace Layouting;
    const auto &t = currentTheme();
    auto rowTitle = [&t](const QString &text) { return plainLabel(text, 14.2, t.page.text); };

    m_cutSwitch = new ItemSwitch({.title = rowTitle(tt(QStringLiteral("打印完后自动切纸"))),
                                  .titleWidth = 220,
                                  .value = m_cutPaper,
                                  .padding = QMargins(0, 12, 0, 12),
                                  .onChanged = [this](bool on) { m_cutPaper = on; }});
    m_cutSwitch->setObjectName(QStringLiteral("cutPaperSwitch"));
    m_tillSwitch = new ItemSwitch({.title = rowTitle(tt(QStringLiteral("打印完后自动开启钱箱"))),
                                   .titleWidth = 220,
                                   .value = m_openTill,
                                   .padding = QMargins(0, 12, 0, 12),
                                   .onChanged = [this](bool on) { m_openTill = on; }});
    m_tillSwitch->setObjectName(QStringLiteral("openTillSwitch"));

    // Each editor gets a pointer to the member it edits. The change handler copies that pointer
    // and uses it long after this function has returned, so it must point to a member of the page,
    // never to a local.
    auto lines = [&](const QString &title, QString *value, const QString &name) {
        // Nine characters keep the largest number at 999999999, which still fits a 32-bit integer.
        auto *editor = new ItemEditor({.title = rowTitle(title),
                                       .titleWidth = 180,
                                       .textAlign = Qt::AlignRight,
                                       .keyboardType = KeyboardType::number(),
                                       // Shows as a field on the card.
                                       .fillColor = t.page.pageBackground,
                                       .height = 36,
                                       .padding = QMargins(0, 6, 0, 6),
                                       .onChanged = [value](const QString &text) { *value = text; },
                                       .maxLength = 9,
                                       .iniValue = *value});
        editor->setObjectName(name);
        return editor;
    };
    m_iniEditor = lines(tt(QStringLiteral("打印时初始走纸行数")), &m_iniLines, QStringLiteral("iniLinesEditor"));
    m_endEditor = lines(tt(QStringLiteral("打印完后继续走纸行数")), &m_endLines, QStringLiteral("endLinesEditor"));

    FlexList::Params card;
    card.children = {m_cutSwitch, m_tillSwitch, m_iniEditor, m_endEditor};
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.color = t.page.card;
    card.borderRadius = CornerRadii::all(8);
    card.padding = QMargins(15, 6, 15, 10);
    card.margin = QMargins(10, 12, 10, 0);
    // The stretch takes the remaining height, so the card keeps its own height at the top.
    return Column{new FlexList(std::move(card)), Stretch{}}.emerge();
}

void ReceiptConfigPage::onSaveInfo()
{
    // The task is not awaited; save() itself copes with the page closing before it ends.
    save();
}

QCoro::Task<void> ReceiptConfigPage::save()
{
    // One save at a time: a second success would go back a second time.
    if (m_saving)
        co_return;
    // All four values are copied before the request. Edits made while it runs then do not slip
    // into the stored settings, and the code after the wait needs no members of a page that may be
    // gone.
    const qint64 ini = strToInt(m_iniLines);
    const qint64 end = strToInt(m_endLines);
    const bool openTill = m_openTill;
    const bool cutPaper = m_cutPaper;
    Json body = Json::object();
    body["ini_feed_lines"] = ini;
    body["end_feed_lines"] = end;
    body["open_till"] = openTill;
    body["cut_paper"] = cutPaper;
    // Set before the wait, so that a second tap during the request returns at the check above.
    m_saving = true;
    const QPointer<ReceiptConfigPage> self(this);
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/receipt"), Json::object(), body);
    // Cleared on failure too, so the user can try again; a destroyed page has no flag left to
    // clear.
    if (self)
        m_saving = false;
    if (!answer.ok)
        co_return; // the client has shown the failure
    uiToast(tt(QStringLiteral("配置保存成功！")));
    // Starts from the settings already held, so fields that this page does not edit survive the
    // save.
    ReceiptConfigEntity config = Firm::receiptConfig.value_or(ReceiptConfigEntity{});
    // An existing firm id is kept; only settings without one take the current firm's, or 0 when
    // that is unknown.
    if (!config.firmId.isSet())
        config.firmId = Firm::data.firmId.value_or(0);
    config.openTill = openTill;
    config.cutPaper = cutPaper;
    config.iniFeedLines = ini;
    config.endFeedLines = end;
    // Done even when the page has closed meanwhile, because the server already holds the new
    // values.
    Firm::receiptConfig = config;
    // Goes back only while this page is on top. If the user has left or opened another page, going
    // back would close the wrong one.
    if (self && Routes::inst().navigatorKey()->top() == self.data())
        Routes::inst().back(true);
}
