// The heap one decode of each benchmark answer needs at its peak, against the heap the records
// it produced hold afterwards: at most 1.5x for the answer path. The tree path's figure is
// printed beside it. A program of its own, since counting every allocation slows the timed
// decoders of bench_records.
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/other/firm_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "generated/json/base/json_byte_reader.h"
#include "network/answer_text.h"
#include "network/base_entity.h"
#include "support/record_answers.h"

#include "heap_accounting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace RecordAnswers;

struct Use
{
    long long peak = 0; // the highest heap in use during the decode, above what was in use before
    long long held = 0; // what the decoded records hold once the decode returned
};

// Runs one decode that leaves its result in a holder, and measures it.
Use measure(const std::function<std::shared_ptr<void>()> &decode)
{
    const long long before = heap::g_current.load();
    heap::g_peak.store(before);
    std::shared_ptr<void> result = decode();
    Use u;
    u.held = heap::g_current.load() - before;
    u.peak = heap::g_peak.load() - before;
    return u;
}

template <class T> Use byteUse(const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return measure([&] { return std::make_shared<Result<BaseEntity<T>>>(BaseEntity<T>::fromAnswer(bytes)); });
}

template <class T> Use treeUse(const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return measure([&] {
        const Result<Json> json = decodeAnswerText(bytes);
        auto e = json.ok() ? BaseEntity<T>::fromJson(*json) : Result<BaseEntity<T>>(json.error());
        // The envelope of the tree path keeps the whole tree; only its records are compared.
        if (e.ok())
            e.value().json.reset();
        return std::make_shared<Result<BaseEntity<T>>>(std::move(e));
    });
}

Use firmListByteUse(const std::string &text)
{
    return measure(
        [&] { return std::make_shared<Result<std::optional<QList<FirmData>>>>(recordListFromBytes<FirmData>(text)); });
}

Use firmListTreeUse(const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return measure([&] {
        const Result<Json> json = decodeAnswerText(bytes);
        return std::make_shared<Result<std::optional<QList<FirmData>>>>(
            JsonConvert::fromJsonAsTChecked<QList<FirmData>>(*json));
    });
}

bool report(const char *label, const std::string &text, Use bytes, Use tree)
{
    const double ratio = double(bytes.peak) / double(bytes.held);
    const bool ok = ratio <= 1.5;
    std::printf("%s (%.1f MB of text): records hold %.1f MB; answer path peak / records = %.2f (target <= 1.50) %s; "
                "tree path peak / records = %.2f\n",
                label, text.size() / 1e6, bytes.held / 1e6, ratio, ok ? "ok" : "OVER TARGET",
                double(tree.peak) / double(tree.held));
    return ok;
}

// One benchmark so that the program runs under the benchmark runner like the others.
void BM_MeasureOnce(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(byteUse<OwnerEntity>(ownerAnswer()));
}
BENCHMARK(BM_MeasureOnce)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    report("OwnerEntity, 5000 rows", ownerAnswer(), byteUse<OwnerEntity>(ownerAnswer()),
           treeUse<OwnerEntity>(ownerAnswer()));
    report("GoodsListEntity, 5000 rows", goodsListAnswer(), byteUse<GoodsListEntity>(goodsListAnswer()),
           treeUse<GoodsListEntity>(goodsListAnswer()));
    report("GoodsSaleListEntity, 5000 rows", goodsSaleListAnswer(), byteUse<GoodsSaleListEntity>(goodsSaleListAnswer()),
           treeUse<GoodsSaleListEntity>(goodsSaleListAnswer()));
    report("BillInfoEntity, 2000 lines", billInfoAnswer(), byteUse<BillInfoEntity>(billInfoAnswer()),
           treeUse<BillInfoEntity>(billInfoAnswer()));
    report("List<FirmData>, 5000 rows", firmListAnswer(), firmListByteUse(firmListAnswer()),
           firmListTreeUse(firmListAnswer()));
    benchmark::Shutdown();
    return 0;
}
