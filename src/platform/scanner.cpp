#include "platform/scanner.h"

namespace {

BarcodeScanner *&testScanner()
{
    static BarcodeScanner *s = nullptr;
    return s;
}

class NoCameraScanner final : public BarcodeScanner
{
public:
    QCoro::Task<Outcome> scan(Options) override
    {
        Outcome none;
        none.platformError = QString::fromUtf8("no camera scanner on this system");
        co_return none;
    }
};

class NoCamera final : public ScannerCamera
{
public:
    bool hasView() const override { return false; }
    void start() override {}
    void stop() override {}
    void pause() override {}
    void resume() override {}
};

std::function<std::unique_ptr<ScannerCamera>(ScannerCamera::Callbacks)> &cameraMaker()
{
    static std::function<std::unique_ptr<ScannerCamera>(ScannerCamera::Callbacks)> maker;
    return maker;
}

} // namespace

BarcodeScanner &BarcodeScanner::instance()
{
    if (testScanner())
        return *testScanner();
    static NoCameraScanner none;
    return none;
}

void BarcodeScanner::setForTest(BarcodeScanner *scanner)
{
    testScanner() = scanner;
}

std::unique_ptr<ScannerCamera> ScannerCamera::open(Callbacks callbacks)
{
    if (cameraMaker())
        return cameraMaker()(std::move(callbacks));
    return std::make_unique<NoCamera>();
}

void ScannerCamera::setMakerForTest(std::function<std::unique_ptr<ScannerCamera>(Callbacks)> maker)
{
    cameraMaker() = std::move(maker);
}
