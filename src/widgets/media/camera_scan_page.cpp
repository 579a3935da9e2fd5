/*
 * Builds a page around one camera and turns what happens on it into the answer of a coroutine. The
 * camera is opened first, started when the view is first shown, and feeds its frames to the view
 * until a code or the cancel button pops the dialog. scan awaits the dialog's result and copies
 * its text into the outcome. Both ways out share m_closing, so whichever comes second does
 * nothing.
 */
#include "widgets/media/camera_scan_page.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/barcode_scanner_widget.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QColor kDark = QColor::fromRgba(0xFF000000);
const QColor kShade = QColor::fromRgba(0x66FFFFFF);
} // namespace

CameraScanPage::CameraScanPage(const BarcodeScanner::Options &options, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraScanPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDark);
    setPalette(pal);

    // The callbacks hold a guarded pointer, which turns null once the page is gone, so a late call
    // does nothing.
    const QPointer<CameraScanPage> self(this);
    ScannerCamera::Callbacks callbacks;
    callbacks.onCode = [self](const QString &code) {
        if (!self || self->m_closing)
            return;
        // The first code ends the reading; the camera goes with the page.
        self->m_closing = true;
        self->m_camera->pause();
        popDialog(self, code);
    };
    callbacks.onFrame = [self](const QImage &frame) {
        if (self && self->m_view)
            self->m_view->showFrame(frame);
    };
    ScannerCamera::Setup setup;
    setup.camera = options.camera;
    setup.autoFocus = options.autoFocus;
    setup.autoTorch = options.useAutoFlash;
    m_camera = ScannerCamera::open(std::move(callbacks), setup);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    BarcodeScannerWidget::Params v;
    v.camera = m_camera.get();
    v.radius = 0;
    v.background = kDark;
    v.torchOnText = options.labels.value(QStringLiteral("flash_on"));
    v.torchOffText = options.labels.value(QStringLiteral("flash_off"));
    v.onViewCreated = [self] {
        if (self)
            self->m_camera->start();
    };
    m_view = new BarcodeScannerWidget(v);
    column->addWidget(m_view, 1);

    // The default covers a missing label, the test below one that is present but empty.
    const QString cancelText = options.labels.value(QStringLiteral("cancel"), tt(QStringLiteral("放弃")));
    ExButton::Params c;
    c.text = cancelText.isEmpty() ? tt(QStringLiteral("放弃")) : cancelText;
    c.style = TextStyle{15, QFont::Normal, Qt::white};
    c.borderColor = kShade;
    c.padding = QMargins(24, 8, 24, 8);
    c.radius = 18;
    c.onPressed = [self] {
        if (self && !self->m_closing) {
            self->m_closing = true;
            popDialog(self);
        }
    };
    auto *cancel = new ExButton(c);
    cancel->setObjectName(QStringLiteral("cameraScanCancel"));
    m_cancel = cancel;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addStretch(1);
    column->addLayout(row);
}

// The view keeps a bare pointer to the camera and calls stop on it in its destructor. Left to
// QWidget's clean-up of children, it would go only after the member m_camera had been destroyed,
// so it is deleted by hand first.
CameraScanPage::~CameraScanPage()
{
    // The view stops the camera as it goes; the page stops it for the case it never had a view.
    delete m_view;
    m_camera->stop();
}

QCoro::Task<BarcodeScanner::Outcome> CameraBarcodeScanner::scan(Options options)
{
    auto *page = new CameraScanPage(options);
    // The page has not been shown yet, and the view's first show is what starts the camera, so it
    // can be dropped here without having run.
    if (!page->camera()->hasView()) {
        delete page;
        co_return noCamera();
    }
    // Esc gives up as the button does.
    DialogRoute *route = DialogRoute::open(page, page, DialogRoute::Options{});
    if (!route)
        co_return Outcome{};
    const QVariant read = co_await route->result();
    Outcome outcome;
    // An invalid QVariant becomes an empty string here.
    outcome.rawContent = read.toString();
    co_return outcome;
}
