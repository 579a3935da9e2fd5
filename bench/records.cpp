// Decoding the largest answers into records, three ways over the same bytes: the answer path
// (the byte reader), the tree path it replaced (ordered_json parse, then the tree readers), and
// simdjson's own DOM parse as the bound of what a parse costs. Targets, per answer: the answer
// path at most 3x the DOM parse and at most 0.3x the tree path. Every benchmark reports MB/s.
// The heap a decode needs is measured by bench_records_memory. A decode ends with the records in
// hand: their destruction, when the list is closed, is outside the timing, for every path alike.
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/other/firm_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "generated/json/base/json_byte_reader.h"
#include "network/answer_text.h"
#include "network/base_entity.h"
#include "support/record_answers.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

namespace {

using namespace RecordAnswers;

// The size of a list that may be declared optional, required or defaulted.
template <class T> qsizetype listSize(const T &list)
{
    return list.size();
}
template <class T> qsizetype listSize(const std::optional<T> &list)
{
    return list ? list->size() : -1;
}
template <class T> qsizetype listSize(const Required<T> &list)
{
    return list.isSet() ? list.get().size() : -1;
}

// Whether a decoded answer holds what was sent.
bool complete(const Result<BaseEntity<OwnerEntity>> &e)
{
    return e.ok() && e->data && listSize(e->data->data) == kRows;
}
bool complete(const Result<BaseEntity<GoodsListEntity>> &e)
{
    return e.ok() && e->data && listSize(e->data->data) == kRows;
}
bool complete(const Result<BaseEntity<GoodsSaleListEntity>> &e)
{
    return e.ok() && e->data && e->data->data && e->data->data->ls.size() == kRows;
}
bool complete(const Result<BaseEntity<BillInfoEntity>> &e)
{
    return e.ok() && e->data && e->data->data && listSize(e->data->data->rows) == kBillLines;
}
bool complete(const Result<std::optional<QList<FirmData>>> &list)
{
    return list.ok() && list->has_value() && (*list)->size() == kRows;
}

// The records of one decode, destroyed.
template <class R> void dropRecords(R &&records)
{
    std::decay_t<R> gone = std::forward<R>(records);
    benchmark::DoNotOptimize(gone);
}

void bytesProcessed(benchmark::State &state, const std::string &text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The tree path: the text decoded, then the envelope read from the tree.
template <class T> void treeDecode(benchmark::State &state, const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    for (auto _ : state) {
        const Result<Json> json = decodeAnswerText(bytes);
        auto envelope = json.ok() ? BaseEntity<T>::fromJson(*json) : Result<BaseEntity<T>>(json.error());
        if (!complete(envelope))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(envelope);
        state.PauseTiming();
        dropRecords(std::move(envelope));
        state.ResumeTiming();
    }
    bytesProcessed(state, text);
}

// The answer path: the envelope and its record read straight from the bytes.
template <class T> void byteDecode(benchmark::State &state, const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    for (auto _ : state) {
        auto envelope = BaseEntity<T>::fromAnswer(bytes);
        if (!complete(envelope))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(envelope);
        state.PauseTiming();
        dropRecords(std::move(envelope));
        state.ResumeTiming();
    }
    bytesProcessed(state, text);
}

// simdjson's DOM parse with its parser kept across runs, as simdjson is meant to be used.
void domParse(benchmark::State &state, const std::string &text)
{
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the text");
        benchmark::DoNotOptimize(doc);
    }
    bytesProcessed(state, text);
}

// The firm list comes as a bare list of records.
void treeDecodeFirmList(benchmark::State &state, const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    for (auto _ : state) {
        const Result<Json> json = decodeAnswerText(bytes);
        auto list = json.ok() ? JsonConvert::fromJsonAsTChecked<QList<FirmData>>(*json)
                              : Result<std::optional<QList<FirmData>>>(json.error());
        if (!complete(list))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        dropRecords(std::move(list));
        state.ResumeTiming();
    }
    bytesProcessed(state, text);
}
void byteDecodeFirmList(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        auto list = recordListFromBytes<FirmData>(text);
        if (!complete(list))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        dropRecords(std::move(list));
        state.ResumeTiming();
    }
    bytesProcessed(state, text);
}
// The five answers, each decoded the three ways.
struct Answer
{
    const char *label;
    const char *name;
    const std::string &(*text)();
    void (*tree)(benchmark::State &, const std::string &);
    void (*bytes)(benchmark::State &, const std::string &);
};
const Answer kAnswers[] = {
    {"OwnerEntity, 5000 rows", "Owners", &ownerAnswer, &treeDecode<OwnerEntity>, &byteDecode<OwnerEntity>},
    {"GoodsListEntity, 5000 rows", "GoodsList", &goodsListAnswer, &treeDecode<GoodsListEntity>,
     &byteDecode<GoodsListEntity>},
    {"GoodsSaleListEntity, 5000 rows", "GoodsSaleList", &goodsSaleListAnswer, &treeDecode<GoodsSaleListEntity>,
     &byteDecode<GoodsSaleListEntity>},
    {"BillInfoEntity, 2000 lines", "BillInfo", &billInfoAnswer, &treeDecode<BillInfoEntity>,
     &byteDecode<BillInfoEntity>},
    {"List<FirmData>, 5000 rows", "FirmList", &firmListAnswer, &treeDecodeFirmList, &byteDecodeFirmList},
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Answer &a : kAnswers) {
        const std::string n = a.name;
        benchmark::RegisterBenchmark(("BM_Tree" + n).c_str(), [a](benchmark::State &s) {
            a.tree(s, a.text());
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Bytes" + n).c_str(), [a](benchmark::State &s) {
            a.bytes(s, a.text());
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Dom" + n).c_str(), [a](benchmark::State &s) {
            domParse(s, a.text());
        })->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Answer &a : kAnswers) {
        const std::string n = a.name;
        reporter.ratio(a.label, "answer path / simdjson DOM parse", "BM_Bytes" + n, "BM_Dom" + n, 3.0);
        reporter.ratio(a.label, "answer path / tree parse and read", "BM_Bytes" + n, "BM_Tree" + n, 0.3);
    }
    benchmark::Shutdown();
    return reporter.exitCode();
}
