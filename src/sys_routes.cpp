#include "sys_routes.h"

#include "forms/base/excel/excel_dialogs.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "network/http_utils.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/owner/owner_info_page.h"
#include "pages/base/owner/owner_list_page.h"
#include "pages/base/owner/owner_module_page.h"
#include "pages/base/sku/sku_info_page.h"
#include "pages/base/goods/goods_video_page.h"
#include "pages/base/subject/subject_info_page.h"
#include "pages/base/unit/unit_info_page.h"
#include "pages/config/email_config_page.h"
#include "pages/config/cancel_register_page.h"
#include "pages/config/firm_info_page.h"
#include "pages/help/help_video_page.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_search_page.h"
#include "pages/home/multi_device_detail_page.h"
#include "pages/login/input_password_page.h"
#include "pages/login/login_page.h"
#include "pages/login/register_page.h"
#include "pages/login/reset_password_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "pages/login/web_page.h"
#include "pages/mall/mall_desktop_page.h"
#include "pages/partner/tp_search_page.h"
#include "platform/bluetooth_serial_printer.h"
#include "platform/program_module.h"
#include "print/bluetooth_commands.h"
#include "services/image_utils.h"
#include "services/sys_email.h"
#include "services/upgrade_util.h"
#include "util/currency.h"
#include "util/firm_config_access.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/dialog/named_dialogs.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/dialog/upgrade_dialog.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/keyboard_dismiss_tap.h"
#include "widgets/media/camera_scan_page.h"
#include "widgets/media/media_picker.h"
#include "widgets/restart_widget.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/screen/screen_state.h"

#include "forms/bill/account_bill_form.h"
#include "forms/bill/expense_bill_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "forms/form_routes_list.h"
#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/owner/performance_page.h"
#include "pages/report/price/price_track_page.h"
#include "pages/report/statement/expire_statement_pages.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_list_page.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "pages/report/goods/goods_pur_list_page.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "network/http_utils.h"
#include "network/server_area.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/config/goods_field_config_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/customer/customer_trend_page.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/finance/finance_detail_page.h"
#include "pages/report/price/price_track_edit_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "pages/report/sale_trend/sale_trend_page.h"
#include "print/template/print_edit_template_page.h"
#include "print/template/print_select_template_page.h"
#include "print/print_bill_page.h"
#include "print/print_fail_dialog.h"
#include "print/print_label_form.h"
#include "print/print_label_page.h"
#include "print/print_page_config.h"
#include "print/print_scan_page.h"
#include "print/qt_print_service.h"
#include "print/receipt_config_page.h"
#include "util/env.h"
#include "util/font_util.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/private_temp.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QNetworkInformation>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
void installServices(MyApp *root);
const QString kNoNetwork = QStringLiteral("网络连接失败！软件将无法使用，请检查手机网络。");

// A number, or a text holding one; anything else is 0.
double lenientNumber(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key))
        return 0;
    const Json &v = object[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

QList<ConnectionKind> platformConnectivity()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return {};
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return {ConnectionKind::None};
    case QNetworkInformation::Reachability::Unknown:
        return {ConnectionKind::Unknown};
    default:
        return {ConnectionKind::Network};
    }
}

// The toolkit locale of the shell, "zh_CN" when none is set.
void applyLocale()
{
    const auto current = LocaleShell::locale();
    const AppLocale loc{current && !current->languageCode.isEmpty() ? current->languageCode : QStringLiteral("zh"),
                        current && !current->countryCode.isEmpty() ? current->countryCode : QStringLiteral("CN")};
    QLocale::setDefault(loc.qlocale());
    LocaleShell::setFallbackLocale(AppLocale{QStringLiteral("zh"), QStringLiteral("CN")});
    if (auto *table = Language::dataTable())
        LocaleShell::setTranslationSource(*table);
}
} // namespace

WindowGeometry windowGeometryOf(const std::optional<Json> &stored)
{
    const Json o = stored.value_or(Json::object());
    WindowGeometry g;
    g.width = lenientNumber(o, "width");
    if (g.width <= 630)
        g.width = 1260;
    g.height = lenientNumber(o, "height");
    if (g.height <= 360)
        g.height = 720;
    g.x = lenientNumber(o, "x");
    if (g.x < -10 || g.x > 800)
        g.x = 2;
    g.y = lenientNumber(o, "y");
    if (g.y < -10 || g.y > 600)
        g.y = 2;
    return g;
}

QString windowTitleFor(const LanguageItem &language)
{
    return language.isChinese() ? QStringLiteral("栎川进销存ERP管理软件") : QStringLiteral("ZANVO ERP");
}

double fontScaleFor(const QString &languageCode, std::optional<double> stored)
{
    if (stored)
        return *stored;
    return languageCode.startsWith(QLatin1String("zh")) ? 1.0 : 0.9333333333333333;
}

namespace {
// The save dialog that code below the widgets asks for by name (the spreadsheet export): the
// system's file dialog, answered with the chosen path, none when cancelled. The screen itself
// shows nothing and closes as soon as the dialog does.
class SaveFileDialogRoute : public QWidget
{
public:
    static constexpr QStringView routeName = u"saveFileDialog";
    struct Args
    {
        QString title;
        QString fileName;
        QString mimeType;
        static Result<Args> fromVariant(const QVariant &arguments)
        {
            if (arguments.isValid() && !arguments.canConvert<QVariantMap>())
                return makeError(QStringLiteral("the save dialog takes a map of title, fileName and mimeType"));
            const QVariantMap map = arguments.toMap();
            Args args;
            args.title = map.value(QStringLiteral("title")).toString();
            args.fileName = map.value(QStringLiteral("fileName")).toString();
            args.mimeType = map.value(QStringLiteral("mimeType")).toString();
            return args;
        }
    };

    explicit SaveFileDialogRoute(const Args &args) : m_args(args)
    {
        // On the phone the screen it covers stays in view behind the dialog: it is built before
        // it is pushed. A desktop window floats over the main window itself and paints nothing
        // of it.
        if (RouteNavigator *nav = Routes::inst().navigatorKey(); !ENV::desktopMode && nav && nav->top())
            m_beneath = nav->top()->grab();
        // Asked once the route is on the stack, so that its answer closes this very route.
        QTimer::singleShot(0, this, [this] { ask(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_beneath.isNull())
            return;
        QPainter p(this);
        p.drawPixmap(0, 0, m_beneath);
    }

private:
    bool onTop() const { return Routes::inst().navigatorKey() && Routes::inst().navigatorKey()->top() == this; }

    QCoro::Task<void> ask()
    {
        if (!onTop())
            co_return;
        QPointer<SaveFileDialogRoute> self(this);
        const QMimeType mime = QMimeDatabase().mimeTypeForName(m_args.mimeType);
        const QString filter = mime.isValid() && !mime.isDefault() ? mime.filterString() : QString();
        const QString path = co_await askSavePath(m_args.title, m_args.fileName, filter);
        if (!self)
            co_return;
        const QVariant answer = path.isEmpty() ? QVariant() : QVariant(path);
        if (onTop())
            Routes::inst().back(answer);
        else
            deleteLater(); // covered by another screen meanwhile: it leaves without a value
    }

    Args m_args;
    QPixmap m_beneath;
};
} // namespace

QList<RouteEntry> appRouteTable()
{
    // The desktop forms first; then the screens that other screens open by name.
    QList<RouteEntry> table = FormRouteList::pageRoutes();
    table << routeOf<TpSearchPage>() << routeOf<HelpVideoPage>() << routeOf<SaveFileDialogRoute>()
          << routeOf<GoodsEditPage>() << routeOf<ComboGoodsInfoPage>() << routeOf<SmsCodePage>()
          << routeOf<InputPasswordPage>() << routeOf<ResetPasswordPage>() << routeOf<SelectTradePage>()
          << routeOf<RegisterPage>()
          << routeOf<GoodsVideoPage>()
          // Small screens that stand in until their own work lands.
          << routeOf<StockQueryInfoForm>() << routeOf<GoodsInfoPage>() << routeOf<ServiceGoodsInfoPage>()
          << routeOf<PriceTrackEditPage>() << routeOf<SubjectInfoPage>() << routeOf<PrintEditTemplatePage>()
          << routeOf<PrintSelectTemplatePage>();
    table << routeOf<UnitInfoPage>();
    table << routeOf<AttrInfoPage>();
    // A partner's statement, which the partner editors show in a dialog.
    table << routeOf<StatementDetailForm>();
    // The phone layout's statements, overdue receivables and bill page.
    table << routeOf<StatementDetailPage>() << routeOf<StatementListPage>() << routeOf<ExpireStatementPage>()
          << routeOf<BillInfoPage>();
    // The phone bill page's goods entry sheet, bill list and price tracking.
    table << routeOf<CartSheetPage>() << routeOf<BillListPage>() << routeOf<PriceTrackPage>();
    // The phone layout's staff ranking.
    table << routeOf<PerformancePage>();
    table << routeOf<SkuInfoPage>();
    // The phone layout's ledger of one subject, which the subject editor opens.
    table << routeOf<FinanceDetailPage>();
    // The phone layout's accounts' income and expense.
    table << routeOf<FinanceCashPage>();
    // Staff: the editor with its module checklist, and the phone list.
    table << routeOf<OwnerInfoPage>() << routeOf<OwnerModulePage>() << routeOf<OwnerListPage>();
    table << routeOf<GoodsFieldConfigPage>();
    // The bills behind one day or month of the sales trend.
    table << routeOf<SaleTrendDetailPage>();
    // One customer's sales; the customer trend and the customers behind its counts.
    table << routeOf<CustSaleInfoPage>() << routeOf<CustomerTrendPage>() << routeOf<CustomerTrendDetailPage>();
    // The phone layout's sales and receipts trend.
    table << routeOf<SaleTrendPage>();
    // The phone stock warnings.
    table << routeOf<StockWarnListPage>();
    // The phone shelf-life warnings.
    table << routeOf<BatchExpQueryPage>();
    // The phone stock query.
    table << routeOf<StockQueryPage>();
    // The phone goods sales and purchase totals.
    table << routeOf<GoodsSaleListPage>() << routeOf<GoodsPurListPage>();
    table << routeOf<GoodsSharePage>() << routeOf<StockQueryInfoPage>() << routeOf<PrintLabelForm>()
          << routeOf<PrintLabelPage>();
    // The phone layout's login and home.
    table << routeOf<LoginPage>() << routeOf<WebPage>() << routeOf<HomeNavigator>();
    // The desktop login, which the settings pages return to by name.
    table << routeOf<LoginForm>();
    // The search over everything the firm keeps, opened with a text or none.
    table << routeOf<HomeSearchPage>();
    // What the desktop version adds, from the multi-device block of the phone home.
    table << routeOf<MultiDeviceDetailPage>();
    // The shop and firm-centre tabs of the phone home.
    table << routeOf<MallDesktopPage>() << routeOf<FirmInfoPage>();
    // Closing the firm's account, from the firm centre.
    table << routeOf<CancelRegisterPage>();
    // The phone layout's printer choice and print settings.
    table << routeOf<PrintScanPage>() << routeOf<PrintPageConfig>() << routeOf<ReceiptConfigPage>()
          << routeOf<PrintBillPage>();
    return table;
}

MyApp::MyApp(QWidget *parent) : QWidget(parent), m_theme(std::make_unique<ThemeProvider>())
{
    connect(m_theme.get(), &ThemeProvider::changed, this, &MyApp::rebuild);
}

MyApp::~MyApp()
{
    // Hidden while every screen is whole: losing the focus submits a cell being edited, and the
    // screen then redraws. Done from QWidget's own destructor, that redraw would make widgets
    // under a window already half taken apart.
    hide();
}

void MyApp::start(const std::function<QWidget *()> &home)
{
    m_home = home;
    if (m_started) {
        // Back to the home screen, closing every screen above it.
        if (QWidget *first = m_home ? m_home() : nullptr)
            Routes::inst().removeUntil(first);
        return;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppRouteObserver::routeObserver().observe(Routes::inst().navigatorKey());
    m_started = true;
    m_restart = new RestartWidget([this] { return buildContent(); }, this);
    layout->addWidget(m_restart);
}

QWidget *MyApp::buildContent()
{
    rebuild();
    // The root navigator moves into the new tree; its screens start again at the home screen.
    RouteNavigator *nav = Routes::inst().navigatorKey();
    auto *content = new KeyboardDismissTap(nav);
    // The first screen is the only one, without a rights check; a restart closes those above it.
    if (QWidget *first = m_home ? m_home() : nullptr)
        Routes::inst().removeUntil(first);
    return content;
}

void MyApp::rebuild()
{
    applyLocale();
    const auto stored =
        Prefs::getInstance().haveKey(QStringLiteral("fontScaleFactor")).value_or(false)
            ? std::optional<double>(Prefs::getInstance().getDouble(QStringLiteral("fontScaleFactor"), 1.0))
            : std::nullopt;
    ENV::fontScale = fontScaleFor(Language::currLan().code, stored);
    m_theme->applyToApp();
}

void MyApp::keyPressEvent(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
    RouteNavigator *nav = Routes::inst().navigatorKey();
    // A dialog or sheet answers its own Esc; the desktop layout's windows theirs.
    if (!back || m_forwardingKey || ENV::desktopMode || !nav || !DialogRoute::openRoutes().isEmpty())
        return QWidget::keyPressEvent(event);
    auto *screen = qobject_cast<ScreenState *>(nav->top());
    if (!screen)
        return QWidget::keyPressEvent(event);
    // With the focus outside the page the key came here first: the page has its say.
    if (!screen->isAncestorOf(QApplication::focusWidget())) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
        m_forwardingKey = true;
        QCoreApplication::sendEvent(screen, &copy);
        m_forwardingKey = false;
        if (copy.isAccepted())
            return event->accept();
    }
    // A page that answers Esc itself has done so already.
    if (!screen->handlesEscape())
        screen->requestBack();
    event->accept();
}

void MyApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_started)
        rebuild();
    QWidget::changeEvent(event);
}

namespace {
// The login screen of the layout in use.
QWidget *defaultHomeScreen()
{
    if (ENV::desktopMode)
        return new LoginForm;
    return new LoginPage;
}
} // namespace

StartupSteps &startupSteps()
{
    static StartupSteps steps{platformConnectivity, [] { Firm::loadTradeList(); }, defaultHomeScreen, installServices};
    return steps;
}

namespace {
// Connectivity: without a network nothing can be asked; the tips wait for the event loop, by
// which time the root navigator exists.
void askConnectivity()
{
    const QList<ConnectionKind> kinds =
        startupSteps().connectivity ? startupSteps().connectivity() : QList<ConnectionKind>();
    const bool offline = !kinds.isEmpty() && kinds.first() == ConnectionKind::None;
    if (offline)
        QTimer::singleShot(0, qApp, [] { uiTips(tt(kNoNetwork)); });
    else if (startupSteps().loadTradeList)
        startupSteps().loadTradeList();
}

void initLocalInfo()
{
    // The user's own temporary folder, not the shared one of the system.
    if (const Result<QString> temp = PrivateTemp::folder(); temp) {
        ENV::tempDir = temp.value();
        if (PrivateTemp::ensureFolder(ENV::mediaDirOf(ENV::tempDir)))
            ENV::tempImageDir = ENV::mediaDirOf(ENV::tempDir);
    } else {
        qWarning().noquote() << "no temporary folder:" << temp.error().message;
    }
    ENV::packageInfo = PackageInfo::current();
}

// Runs `then` once, on the turn of the event loop after the first paint of a widget in `window`.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_then;
};
} // namespace

void initOtherInfo()
{
    askConnectivity();
    initLocalInfo();
}

namespace {

// The bill forms that FormRoutes::goBillForm opens by the bill type's family.
void installBillFormFactories()
{
    FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"),
                                   [](const BillFormArgs &args) -> QWidget * { return new GoodsBillForm(args); });
    FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"),
                                   [](const BillFormArgs &args) -> QWidget * { return new MoneyBillForm(args); });
    FormRoutes::setBillFormFactory(QStringLiteral("ExpenseBillForm"),
                                   [](const BillFormArgs &args) -> QWidget * { return new ExpenseBillForm(args); });
    FormRoutes::setBillFormFactory(QStringLiteral("AccountBillForm"),
                                   [](const BillFormArgs &args) -> QWidget * { return new AccountBillForm(args); });
}

// Points the hooks of the code below the screens at the real dialogs, transport and folders.
void installServices(MyApp *root)
{
    installDialogSeam(root);
    installNamedDialogs();
    installExcelDialogs();
    // The goods entry sheet opens from the goods line as a bottom sheet, not as a pushed page.
    CartSheetPage::install();
    installPrintFailDialog();
    // Settings and unsaved bills that cannot reach the disk are told as a warning, once.
    Prefs::setNoticeHandler([](const QString &message) { (void)uiTips(message); });
    uiSeam().toLogin = [root] { root->start(startupSteps().homeScreen); };
    LanguageHooks &language = Language::hooks();
    language.dismissAllToasts = [] { uiDismissToasts(); };
    // The names the login state and the field configuration keep are redone on a language switch.
    language.retranslateBillConfigs = [] { Firm::retranslateBillConfigs(); };
    language.retranslateModules = [] { Firm::retranslateModules(); };
    language.transFieldTitle = [] { BaseField::transFieldTitle(); };
    UpgradeUtil::setNetworkManager(&HttpUtils::instance().manager());
    UpgradeUtil::hooks().showUpdate = [root](const UpdateOffer &offer) {
        UpdateDialog::showUpdate(root, offer.mandatory, offer.onStart, currentTheme().general.primary, offer.title,
                                 offer.buttonText, offer.content);
    };
    UpgradeUtil::hooks().downloadProgress = [](double fraction) {
        StateNotify::inst().publish(QString::fromLatin1(UpdateWidget::progressEvent), fraction);
    };
    SysEmail::hooks().mediaDir = [] { return ENV::tempImageDir; };
    SysEmail::hooks().dismissToasts = [] { uiDismissToasts(); };
    SysEmail::hooks().confirm = [](const QString &question) { return uiConfirm(tt(question)); };
    SysEmail::hooks().mailDialog = [](const MailDraft &draft, QObject *screen) {
        return SendEmailDialog::ask(draft, screen);
    };
    SysEmail::hooks().openEmailConfig = [] { Routes::inst().to<EmailConfigPage>(); };
    // The address check before an e-mail code is sent; its verdict (or refusal) is read by the
    // check itself, which shows what went wrong.
    SysEmail::hooks().verifyRequest = [](const QString &address) -> QCoro::Task<Result<Json>> {
        const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("sys/login/verify_email"),
                                                      Json{{"email", address.toStdString()}}, std::nullopt,
                                                      {.failure = FailureShown::ByCaller});
        if (answer.data)
            co_return *answer.data;
        co_return makeError(answer.msg.value_or(QString()), int(answer.code.value_or(0)));
    };
    MediaPicker::setCompressor([](QString path) { return ImageUtils::compressImage(std::move(path)); });
    static int gridFormatsListener = 0;
    removeFirmConfigListener(gridFormatsListener);
    gridFormatsListener = addFirmConfigListener(applyFirmFormatsToGrid);
    applyFirmFormatsToGrid();
    installBillFormFactories();
    static QtPrintService printService;
    PrintService::install(&printService);
    // The camera's one-shot reader shows its picture over the window.
    static CameraBarcodeScanner cameraScanner;
    BarcodeScanner::install(&cameraScanner);
    // The Bluetooth printers are sent what the print layer makes of a job's lines. Their backend
    // is loaded when a printer is first looked for; without it there is no Bluetooth printing.
    BluetoothPrinter::install([]() -> BluetoothPrinter * {
        static QPointer<BluetoothPrinter> bluetooth;
        if (bluetooth)
            return bluetooth;
        const Result<QFunctionPointer> entry = programModuleEntry(QString::fromLatin1(kBluetoothModule),
                                                                  kBluetoothPrinterEntry);
        if (!entry) {
            qWarning().noquote() << "no Bluetooth printing:" << entry.error().message;
            return nullptr;
        }
        const BluetoothSerialPrinter::Commands commands{.receipt = escPosReceipt, .label = tscLabelJob};
        bluetooth = reinterpret_cast<BluetoothPrinterEntry>(entry.value())(&commands, qApp);
        return bluetooth;
    });
}

} // namespace

void applyFirmFormatsToGrid()
{
    GridFormats &grid = gridFormats();
    const GridFormats start;
    const NumberFormat &number = Currency::format();
    grid.decimalChar = number.decimalSeparator.isEmpty() ? start.decimalChar : number.decimalSeparator.front();
    grid.groupChar = number.groupSeparator.isEmpty() ? start.groupChar : number.groupSeparator.front();
    grid.grouping = number.finalGroupingSize > 0;
    const QString date = TimeUtils::dateFormat();
    const QString time = TimeUtils::timeFormat();
    grid.dateFormat = date.isEmpty() ? start.dateFormat : date;
    grid.timeFormat = time.isEmpty() ? start.timeFormat : time;
}

namespace {
// The phone layout scrolls by dragging and by the wheel: its lists and pages show no scroll bars of
// the desktop, whatever their own policy. Each scroll area is set once, as it is first polished.
class PhoneScrollBars : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) {
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            }
        }
        return false;
    }
};
} // namespace

QCoro::Task<MyApp *> startApp(QStringList arguments)
{
    // Environment: layout, preferences, server area, fonts, language.
    ENV::initLayout(arguments);
    Prefs *prefs = co_await Prefs::open();
    ServerArea::init();
    FontUtil::declareAssetFamily();
    if (!prefs->haveKey(QStringLiteral("userSysFont")).value_or(false))
        prefs->putBool(QStringLiteral("userSysFont"), true);
    if (prefs->getBool(QStringLiteral("userSysFont")))
        FontUtil::setSystemAppSansFont(); // not awaited
    co_await Language::init();
    co_await Language::changeLan();
    if (ENV::desktopMode)
        FontUtil::initDesktopPrintFont(); // not awaited

    // Connectivity, trade list, temporary media folder, package facts. The phone login page runs
    // this step itself once it is shown, after its agreement gate and area choice.
    if (ENV::desktopMode)
        initLocalInfo();
    else
        LoginPage::startupStep = [] { initOtherInfo(); };
    SelectTradePage::desktopHome = [] { return new MainForm; };

    // The main window, placed from the stored position; the phone layout's is phone-sized.
    auto *root = new MyApp;
    if (startupSteps().installServices)
        startupSteps().installServices(root);
    root->setWindowTitle(windowTitleFor(Language::currLan()));
    if (ENV::desktopMode) {
        const WindowGeometry g = windowGeometryOf(prefs->getObject(QStringLiteral("windowPosition")));
        root->resize(qRound(g.width), qRound(g.height));
        root->move(qRound(g.x), qRound(g.y));
        root->setMinimumSize(kMinimumWindowSize);
    } else {
        root->resize(kPhoneWindowSize);
        root->setMinimumSize(kPhoneMinimumWindowSize);
        // Goes with the window.
        qApp->installEventFilter(new PhoneScrollBars(root));
    }

    Routes::setRoutes(appRouteTable());
    root->start(startupSteps().homeScreen);
    // Asking the system for its connectivity and the server for the trade list takes a while and
    // the login window shows neither: they wait until it has painted.
    if (ENV::desktopMode)
        new AfterFirstPaint(root, [] { askConnectivity(); });
    root->show();
    root->raise();
    root->activateWindow();
    co_return root;
}
