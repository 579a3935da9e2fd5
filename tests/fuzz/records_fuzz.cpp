// libFuzzer target: arbitrary bytes through the answer path of every registered record type.
#include "../generated/answer_path_driver.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    AnswerPathDriver::run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
