#include "print/print_scan_page.h"

#include "model/cloud_print_model.h"
#include "network/deploy_config.h"
#include "platform/file_opener.h"
#include "services/mobile_printer.h"
#include "services/permission_util.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Glyphs of the icon font: a dual-mode printer (type 3), any other printer, the scan button and
// the mark of the bound cloud printer.
constexpr int kDualModePrinterIcon = 0xE8AD;
constexpr int kPrinterIcon = 0xE769;
constexpr int kScanIcon = 0xE645;
constexpr int kBoundIcon = 58906;

constexpr int kGap = 15;

QLabel *text(const QString &value, qreal size, QColor color, QFont::Weight weight = QFont::Normal)
{
    auto *l = plainLabel(value, size, color, weight);
    l->setWordWrap(true);
    return l;
}

QWidget *card(QWidget *child, QMargins padding = QMargins(kGap, 12, kGap, 12))
{
    FlexList::Params p;
    p.children = {child};
    p.axis = FlexAxis::column;
    p.crossAxisAlignment = CrossAxisAlignment::stretch;
    p.color = currentTheme().page.card;
    p.borderRadius = CornerRadii::all(8);
    p.padding = padding;
    // The child takes the card's whole height.
    p.flexes = {1};
    return new FlexList(std::move(p));
}

// A scrolling view that shows the colour of what it lies on.
MousePanScrollView *scrollOver(QWidget *content, const QColor &background)
{
    auto *view = new MousePanScrollView(content);
    QScrollArea *area = view->scrollArea();
    area->setFrameShape(QFrame::NoFrame);
    for (QWidget *w : {static_cast<QWidget *>(area), area->viewport(), content}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, background);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    return view;
}

ExButton *wideButton(const QString &label, std::function<void()> onPressed, const QString &name)
{
    const auto &t = currentTheme();
    ExButton::Params p;
    p.text = label;
    p.style = TextStyle{15, QFont::Bold, Qt::white};
    p.color = t.primary;
    p.borderColor = t.primary;
    p.radius = 8;
    p.height = 44;
    p.onPressed = std::move(onPressed);
    auto *b = new ExButton(std::move(p));
    b->setObjectName(name);
    return b;
}

// Runs a button's action after its own event: the action redraws the page and so deletes the
// button that called it.
std::function<void()> later(QObject *context, std::function<void()> action)
{
    return [context = QPointer<QObject>(context), action = std::move(action)] {
        if (context)
            QTimer::singleShot(0, context, action);
    };
}

const QRegularExpression &strictBase64()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"));
    return re;
}

} // namespace

Result<PrintScanPage::Args> PrintScanPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    const auto type = routeOptionalInt(map, QStringLiteral("type"));
    if (!type.ok())
        return type.error();
    Args a;
    if (const std::optional<qint64> index = type.value()) {
        if (*index < 0 || *index > enumIndex(PrinterTypes::CLOUD))
            return makeError(QStringLiteral("\"type\" is no printer kind"));
        a.type = PrinterTypes(*index);
    }
    return a;
}

PrintScanPage::PrintScanPage(const Args &args, QWidget *parent) : ScreenState(parent), m_type(args.type)
{
    setObjectName(QStringLiteral("PrintScanPage"));
    MobilePrinter &holder = MobilePrinter::inst();
    if (holder.cloudPrinter) {
        holder.printerType = PrinterTypes::CLOUD;
        m_cloudPrinters = {*holder.cloudPrinter};
        m_tab = 1;
    }
    subscribe();
}

PrintScanPage::~PrintScanPage()
{
    unsubscribe();
    m_foundDevices.clear();
    BluetoothPrinter::instance().stopScan();
}

std::optional<QString> PrintScanPage::idKeyOfCode(const QString &scanned)
{
    if (scanned.isEmpty())
        return std::nullopt;
    const QUrl url(scanned, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (token.isEmpty() || !strictBase64().match(token).hasMatch())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(token.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromLatin1(*decoded);
}

void PrintScanPage::subscribe()
{
    BluetoothPrinter &bt = BluetoothPrinter::instance();
    m_subscriptions << connect(&bt, &BluetoothPrinter::scanResults, this,
                               [this](const QList<BluetoothDevice> &devices) {
                                   if (!m_busy || !isMounted())
                                       return;
                                   m_foundDevices = devices;
                                   redraw();
                               });
    m_subscriptions << connect(&bt, &BluetoothPrinter::connectionChanged, this,
                               [this](BluetoothPrinter::Connection state) {
                                   if (state != BluetoothPrinter::Connection::connected) {
                                       MobilePrinter::inst().alreadyDisconnected();
                                       return;
                                   }
                                   // Only a search of this page makes a connection its own.
                                   if (!m_busy)
                                       return;
                                   ToastHost::dismissAll();
                                   MobilePrinter::inst().alreadyConnected();
                                   closeWith(true);
                               });
}

void PrintScanPage::unsubscribe()
{
    for (const auto &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
}

void PrintScanPage::closeWith(bool result)
{
    unsubscribe();
    const QPointer<PrintScanPage> self(this);
    // Once, and only while this page is the one on top.
    QTimer::singleShot(0, this, [self, result] {
        if (self && Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back(result);
    });
}

void PrintScanPage::toast(const QString &message, int durationMs)
{
    Toast::show(message, {.durationMs = durationMs, .position = ToastPosition::Center});
}

QWidget *PrintScanPage::title()
{
    return buttonLabel(tt(QStringLiteral("选择打印机")), currentTheme().components.appBarTitle);
}

void PrintScanPage::buildFrame(bool again)
{
    if (again) {
        delete m_tabBar;
        delete m_body;
    }
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("蓝牙打印")), tt(QStringLiteral("远程云打印"))};
    tabs.initialIndex = m_tab;
    tabs.alignment = Qt::AlignCenter;
    tabs.tabPadding = QMargins(20, 10, 20, 8);
    tabs.onChange = [this](int index) {
        m_tab = index;
        redraw();
    };
    m_tabBar = new TextTabBar(std::move(tabs));
    m_tabBar->setObjectName(QStringLiteral("printScanTabs"));
    m_tabBar->setAutoFillBackground(true);
    QPalette pal = m_tabBar->palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    m_tabBar->setPalette(pal);
    root->addWidget(m_tabBar);

    m_body = new QWidget;
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_body, 1);
    redraw();
}

void PrintScanPage::redraw()
{
    if (!m_body || !isMounted())
        return;
    m_tabBar->setSelectedIndex(m_tab);
    // The old content may hold the button whose press led here: it goes after the event.
    while (QLayoutItem *item = m_bodyColumn->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget *content = m_tab == 0 ? bluetoothTab() : cloudTab();
    content->setObjectName(m_tab == 0 ? QStringLiteral("bluetoothTab") : QStringLiteral("cloudTab"));
    m_bodyColumn->addWidget(content);
}

QWidget *PrintScanPage::bluetoothTab()
{
    const PageStyle &st = currentTheme().page;
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(kGap, 10, kGap, kGap);
    column->setSpacing(10);
    if (m_foundDevices.isEmpty()) {
        auto *empty = text(m_busy ? tt(QStringLiteral("正在搜索打印机..."))
                                  : tt(QStringLiteral("请打开手机蓝牙和打印机电源\n然后搜索打印机")),
                           14, st.secondaryText);
        empty->setObjectName(QStringLiteral("bluetoothEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(empty);
        column->addStretch(1);
    } else {
        auto *lines = new QWidget;
        auto *list = new QVBoxLayout(lines);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(8);
        for (const BluetoothDevice &d : std::as_const(m_foundDevices))
            list->addWidget(deviceLine(d));
        list->addStretch(1);
        column->addWidget(scrollOver(lines, st.pageBackground), 1);
    }
    column->addWidget(wideButton(tt(QStringLiteral("搜索蓝牙打印机")), later(this, [this] { searchBluetooth(); }),
                                 QStringLiteral("searchBluetooth")));
    return tab;
}

QWidget *PrintScanPage::deviceLine(const BluetoothDevice &device)
{
    const auto &t = currentTheme();
    auto *icon = new ExIcon(device.type == 3 ? kDualModePrinterIcon : kPrinterIcon, 30, t.primary);
    auto *name = text(device.name, 15, t.page.text, QFont::Bold);
    auto *address = new ElidedLabel(device.address);
    address->setFont(sysFont(12 * ENV::fontScale));
    QPalette pal = address->palette();
    pal.setColor(QPalette::WindowText, t.page.secondaryText);
    address->setPalette(pal);

    ExButton::Params p;
    p.text = tt(QStringLiteral("连接"));
    p.style = TextStyle{14, QFont::Normal, t.primary};
    p.borderColor = t.primary;
    p.padding = QMargins(10, 4, 10, 4);
    p.radius = 6;
    p.onPressed = later(this, [this, device] { connectDevice(device); });
    auto *connect = new ExButton(std::move(p));
    connect->setObjectName(QStringLiteral("connect:") + device.address);

    using namespace Layouting;
    auto *line = Row{icon, Space{10}, flex(1, Column{name, Space{2}, address}.emerge()), Space{10},
                     align(Qt::AlignVCenter, connect)}
                     .emerge();
    line->setObjectName(QStringLiteral("device:") + device.address);
    return card(line);
}

QWidget *PrintScanPage::cloudTab()
{
    const PageStyle &st = currentTheme().page;
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(kGap, 10, kGap, kGap);
    if (m_type == PrinterTypes::TSC) {
        auto *notice =
            text(tt(QStringLiteral("标签打印暂不支持远程云打印，可通过windows版本进行处理")), 14, st.secondaryText);
        notice->setObjectName(QStringLiteral("cloudLabelNotice"));
        notice->setAlignment(Qt::AlignCenter);
        auto *inner = Layouting::Column{Layouting::Stretch{}, notice, Layouting::Stretch{}}.emerge();
        column->addWidget(card(inner), 1);
        return tab;
    }
    auto *inner = new QWidget;
    auto *parts = new QVBoxLayout(inner);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(12);
    parts->addWidget(scrollOver(cloudGuide(), currentTheme().page.card), 1);
    parts->addWidget(cloudLower());
    column->addWidget(card(inner), 1);
    return tab;
}

QWidget *PrintScanPage::cloudGuide()
{
    const auto &t = currentTheme();
    const QColor body = t.page.text;
    const QColor grey = t.page.secondaryText;
    auto *guide = new QWidget;
    auto *c = new QVBoxLayout(guide);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    c->addWidget(text(tt(QStringLiteral("使用指引")), 15, body, QFont::Bold));
    c->addWidget(
        text(tt(QStringLiteral("1、微信扫描或点击下图二维码购买打印云盒。如已通过其他渠道购买的同品牌云盒，需联系"
                               "客服专门处理。")),
             13.5, body));

    auto *picture = new LoadImage({.path = QStringLiteral("sys/download/cloud_print_buy.png"),
                                   .source = ImgSource::net,
                                   .width = 115,
                                   .cosStyle = QStringLiteral("?imageMogr2/format/webp"),
                                   .showDefault = false});
    picture->setObjectName(QStringLiteral("cloudShopPicture"));
    auto *shop = new statepage::RowButton(picture, t.page.rowOverlay);
    shop->setObjectName(QStringLiteral("cloudShop"));
    connect(shop, &statepage::RowButton::clicked, this, [] {
        const QUrl page(DeployConfig::current().cloudPrintShopUrl);
        if (page.isValid() && !page.isEmpty())
            FileOpener::instance().open(page);
    });
    c->addWidget(shop, 0, Qt::AlignLeft);

    c->addWidget(
        text(tt(QStringLiteral("2、购买后，将打印云盒放置到打印机附近，打印机USB连接线插到云盒USB接口，打开云盒"
                               "和打印机电源。")),
             13.5, body));
    c->addWidget(text(tt(QStringLiteral("3、打印云盒联网，下列方式二选一，具体可咨询你购买的硬件厂商。")), 13.5, body));
    c->addWidget(
        text(tt(QStringLiteral("a、有wifi的话，可通过微信扫描云盒上和绑定相关二维码实现云盒与wifi连接，或通过网页"
                               "热点配网。具体配网教程可取各大视频网站搜索 打印云盒配网 相关视频。")),
             12, grey));
    auto *link = new ExIconButton(
        {.text = buttonLabel(tt(QStringLiteral("查看链科配网相关教程")), TextStyle{12, QFont::Normal, t.primary}),
         .onPressed =
             [] {
                 const QUrl page(DeployConfig::current().cloudPrintTutorialUrl);
                 if (page.isValid() && !page.isEmpty())
                     FileOpener::instance().open(page);
             },
         .padding = QMargins(0, 0, 0, 0)});
    link->setObjectName(QStringLiteral("cloudTutorial"));
    c->addWidget(link, 0, Qt::AlignLeft);
    c->addWidget(text(tt(QStringLiteral("b、云盒有网线插口的可直接将网线插入云盒网口接入网络")), 12, grey));
    c->addWidget(
        text(tt(QStringLiteral("4、云盒配网成功后，点击下边扫码图标扫码云盒上用于绑定的二维码，扫码后选择打印机"
                               "并绑定，以后打印就都将输出到你云盒打印机了")),
             13.5, body));
    c->addStretch(1);
    return guide;
}

QWidget *PrintScanPage::cloudLower()
{
    const auto &t = currentTheme();
    auto *lower = new QWidget;
    lower->setObjectName(QStringLiteral("cloudLower"));
    auto *c = new QVBoxLayout(lower);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    if (m_busy) {
        auto *loading = text(tt(QStringLiteral("正在获取打印列表...")), 14, t.page.secondaryText);
        loading->setObjectName(QStringLiteral("cloudLoading"));
        loading->setAlignment(Qt::AlignCenter);
        c->addWidget(loading);
        return lower;
    }
    if (!m_cloudPrinters.isEmpty()) {
        auto *hint =
            text(tt(QStringLiteral("系统检测到云盒已连接了下列打印机，选择一个绑定连接。")), 12, t.page.secondaryText);
        c->addWidget(hint);
        for (const CloudDeviceDataRow &row : std::as_const(m_cloudPrinters))
            c->addWidget(printerLine(row));
        c->addWidget(wideButton(tt(QStringLiteral("重新获取打印机")), later(this, [this] { reloadPrinters(); }),
                                QStringLiteral("reloadPrinters")));
        return lower;
    }
    ExIconButton::Params p;
    p.icon = kScanIcon;
    p.iconSize = 26;
    p.iconColor = Qt::white;
    p.text = buttonLabel(tt(QStringLiteral("扫描云盒上的二维码进行连接")), TextStyle{15, QFont::Bold, Qt::white});
    p.infoStyle = ButtonInfoStyle::RIT;
    p.backgroundColor = t.primary;
    p.borderRadius = CornerRadii::all(8);
    p.padding = QMargins(10, 10, 10, 10);
    p.onPressed = later(this, [this] { scanBox(); });
    auto *scan = new ExIconButton(std::move(p));
    scan->setObjectName(QStringLiteral("scanCloudBox"));
    c->addWidget(scan);
    return lower;
}

QWidget *PrintScanPage::printerLine(const CloudDeviceDataRow &row)
{
    const auto &t = currentTheme();
    // One line each, so that the line is as high as its texts.
    auto *name = plainLabel(row.printerName, 15, t.page.text, QFont::Bold);
    auto *driver = plainLabel(row.driverName, 12, t.page.secondaryText);
    const QString kinds =
        ttArgs(QStringLiteral("类型：%s  适配：%s  状态：%s"),
               {CloudPrintModel::getSpecs(row.species), CloudPrintModel::getDriverType(row.driverType),
                CloudPrintModel::getStateStr(row.printerState)});
    auto *details = plainLabel(kinds, 12, t.page.text);
    details->setObjectName(QStringLiteral("printerDetails"));

    const auto &bound = MobilePrinter::inst().cloudPrinter;
    QWidget *mark = nullptr;
    if (bound && bound->printerName == row.printerName) {
        mark = new ExIcon(kBoundIcon, 24, t.primary);
        mark->setObjectName(QStringLiteral("boundMark"));
    } else {
        mark = buttonLabel(tt(QStringLiteral("点击绑定")), TextStyle{13, QFont::Normal, t.primary});
        mark->setObjectName(QStringLiteral("bindHint"));
    }
    using namespace Layouting;
    auto *face = Row{flex(1, Column{name, Space{2}, driver, Space{2}, details}.emerge()), Space{10},
                     align(Qt::AlignVCenter, mark)}
                     .emerge();
    FlexList::Params p;
    p.children = {face};
    p.axis = FlexAxis::column;
    p.crossAxisAlignment = CrossAxisAlignment::stretch;
    p.border = BoxBorder::all(t.general.divider);
    p.borderRadius = CornerRadii::all(8);
    p.padding = QMargins(10, 8, 10, 8);
    auto *line = new statepage::RowButton(new FlexList(std::move(p)), t.page.rowOverlay);
    line->setObjectName(QStringLiteral("printer:") + row.printerName);
    connect(line, &statepage::RowButton::clicked, this, later(this, [this, row] { bindPrinter(row); }));
    return line;
}

QCoro::Task<void> PrintScanPage::searchBluetooth()
{
    const BluetoothPrinter::Adapter adapter = BluetoothPrinter::instance().adapterState();
    if (adapter == BluetoothPrinter::Adapter::off) {
        toast(tt(QStringLiteral("蓝牙没有打开")));
        co_return;
    }
    // Without any adapter there is nothing to switch on: the user is told so instead.
    if (adapter == BluetoothPrinter::Adapter::none) {
        toast(tt(QStringLiteral("本机不支持蓝牙打印")));
        co_return;
    }
    const QPointer<PrintScanPage> self(this);
    const bool granted = co_await PermissionUtil::requestPermission(PermissionType::bluetooth,
                                                                    tt(QStringLiteral("为了找到你附近的打印机")));
    if (!self || !granted)
        co_return;
    m_busy = true;
    redraw();
    co_await MobilePrinter::inst().disconnectBlueDevice();
    if (!self)
        co_return;
    BluetoothPrinter::instance().startScan();
}

void PrintScanPage::connectDevice(const BluetoothDevice &device)
{
    toast(tt(QStringLiteral("正在连接")) + QLatin1Char(' ') + device.name, 10000);
    MobilePrinter::inst().connectBlueDevice(device, m_type);
}

QCoro::Task<void> PrintScanPage::scanBox()
{
    const QPointer<PrintScanPage> self(this);
    const QString scanned = co_await PermissionUtil::scan();
    if (!self)
        co_return;
    const std::optional<QString> idKey = idKeyOfCode(scanned);
    if (!idKey) {
        toast(tt(QStringLiteral("获取云打印信息失败，请换一个二维码试试")));
        co_return;
    }
    m_busy = true;
    redraw();
    Prefs::getInstance().putString(QStringLiteral("cloudDeviceIdKey"), *idKey);
    CloudPrintModel::useIdKey(*idKey);
    co_await loadPrinters();
}

QCoro::Task<void> PrintScanPage::reloadPrinters()
{
    m_busy = true;
    redraw();
    co_await loadPrinters();
}

QCoro::Task<void> PrintScanPage::loadPrinters()
{
    const QPointer<PrintScanPage> self(this);
    QList<CloudDeviceDataRow> rows = co_await CloudPrintModel::printerList();
    if (!self)
        co_return;
    m_cloudPrinters = std::move(rows);
    if (m_cloudPrinters.isEmpty())
        uiTips(tt(
            QStringLiteral("没有找到合适的打印机。请检查：\n\n1、云盒是否配网并连接网络？\n2、云盒是否通过USB连接了打印"
                           "机？\n3、打印机电源是否打开？\n")));
    m_busy = false;
    redraw();
}

QCoro::Task<void> PrintScanPage::bindPrinter(CloudDeviceDataRow row)
{
    const auto &bound = MobilePrinter::inst().cloudPrinter;
    if (!bound || bound->printerName != row.printerName) {
        const QPointer<PrintScanPage> self(this);
        const bool yes = co_await uiConfirm(tt(QStringLiteral("确认绑定此打印机进行后续打印吗？")));
        if (!self || !yes)
            co_return;
    }
    MobilePrinter::inst().connectCloudDevice(row, m_type);
    closeWith(true);
}

QCoro::Task<bool> searchPrinter(PrinterTypes kind)
{
    const QVariant result = co_await Routes::inst().to<PrintScanPage>({.type = kind});
    co_return result.toBool();
}

QCoro::Task<bool> offerPrinterSearch(PrinterTypes kind)
{
    if (!co_await MobilePrinter::inst().printFailDialog())
        co_return false;
    co_return co_await searchPrinter(kind);
}

namespace {
QCoro::Task<bool> answered(bool value)
{
    co_return value;
}
} // namespace

QCoro::Task<bool> pressWithoutPrinter(PrinterTypes kind, int &connectTaps)
{
    // Not a coroutine itself, so that the counter is settled before anything waits.
    if (!MobilePrinter::inst().isConnecting)
        return searchPrinter(kind);
    if (++connectTaps > 1) {
        connectTaps = 0;
        return offerPrinterSearch(kind);
    }
    uiToast(tt(QStringLiteral("正在连接,请稍后重试...")));
    return answered(false);
}

PrinterSwitch printerSwitchButton(std::function<void()> onPressed)
{
    const ThemeData &t = currentTheme();
    PrinterSwitch out;
    out.name = plainLabel(QString(), 10, t.page.secondaryText);
    out.name->setAlignment(Qt::AlignCenter);
    out.name->setObjectName(QStringLiteral("printerName"));
    auto *change = plainLabel(tt(QStringLiteral("切换打印机")), 13, t.primary);
    change->setAlignment(Qt::AlignCenter);
    ExIconButton::Params p;
    p.text = Layouting::Column{out.name, change}.emerge();
    p.onPressed = std::move(onPressed);
    out.button = new ExIconButton(std::move(p));
    out.button->setObjectName(QStringLiteral("printerButton"));
    return out;
}

RoundPrintButton roundPrintButton(int size, qreal textSize, std::function<void()> onPressed)
{
    RoundPrintButton out;
    out.text = plainLabel(QString(), textSize, Qt::white, QFont::Bold);
    out.text->setAlignment(Qt::AlignCenter);
    out.text->setObjectName(QStringLiteral("printButtonText"));
    ExIconButton::Params p;
    p.text = out.text;
    p.width = size;
    p.height = size;
    p.padding = QMargins();
    p.backgroundColor = currentTheme().primary;
    p.borderRadius = CornerRadii::all(size / 2.0);
    p.onPressed = std::move(onPressed);
    out.button = new ExIconButton(std::move(p));
    out.button->setObjectName(QStringLiteral("printButton"));
    return out;
}
