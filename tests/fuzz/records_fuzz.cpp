// libFuzzer target: arbitrary bytes through the answer path of one registered record type, which
// the input's first two bytes choose (see AnswerPathDriver::split), read both by the tree reader
// and by the byte reader, which must agree.
#include "../generated/answer_path_driver.h"
#include "../generated/decoder_comparison.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    const AnswerPathDriver::Input input =
        AnswerPathDriver::split(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!input.row)
        return 0;
    const std::string broke = AnswerPathDriver::runAnswer(*input.row, decodeAnswerText(input.answer));
    std::string differs = DecoderComparison::compare(*input.row, input.answer);
    if (differs.empty())
        differs = DecoderComparison::compareEnvelope<UnitEntity>(input.answer);
    if (!differs.empty()) {
        std::fprintf(stderr, "the readers differ: %s\n", differs.c_str());
        std::abort();
    }
    if (!broke.empty()) {
        std::fprintf(stderr, "answer path of %.*s: %s\n", int(input.row->name.size()), input.row->name.data(),
                     broke.c_str());
        std::abort();
    }
    return 0;
}
