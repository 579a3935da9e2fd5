// Decoding an answer into records against a bare parse of the same bytes. The target: the whole
// decode (parse plus readers) takes at most twice the parse time.
#include "entity/base/owner_entity.h"
#include "entity/other/firm_entity.h"
#include "network/answer_text.h"
#include "network/base_entity.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRows = 5000;

Json ownerRow(int i)
{
    Json r = Json::object();
    r["action_list"] = "1,2,3";
    r["admin"] = i % 7 == 0;
    r["auto_register"] = false;
    r["avatar"] = "avatar/1001/" + std::to_string(i) + ".png";
    r["code"] = "1380013" + std::to_string(1000 + i % 9000);
    r["email"] = "staff" + std::to_string(i) + "@example.com";
    r["id"] = 100000 + i;
    r["login"] = i % 3 == 0;
    r["modify_bill"] = true;
    r["modify_sale_price"] = i % 2 == 0;
    r["module_list"] = "101,102,103,201,202,203,301,302";
    r["block_list"] = "101,201,202";
    r["name"] = "员工" + std::to_string(i);
    r["attr_list"] = "";
    r["tp_label_list"] = "4,5";
    r["spl_label_list"] = "";
    r["whse_list"] = "1,2";
    r["shop_list"] = "";
    r["nick_name"] = "nick" + std::to_string(i);
    r["open_id"] = nullptr;
    r["shop_id"] = 1 + i % 4;
    r["shop_name"] = "门店" + std::to_string(i % 4);
    r["status"] = i % 5 == 0 ? "0" : "1"; // some servers send numbers as texts
    r["sys"] = false;
    r["tel"] = "020-" + std::to_string(10000000 + i);
    r["user_id"] = 500 + i;
    r["view_cost_price"] = true;
    r["view_other_bill"] = false;
    r["delete_bill"] = 1;
    r["receipt_bill"] = true;
    r["place_bill"] = "1";
    r["modify_template"] = false;
    r["modify_goods"] = true;
    r["modify_tp"] = true;
    return r;
}

const std::string &ownerAnswer()
{
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i)
            rows.push_back(ownerRow(i));
        Json answer = {{"data", rows}, {"msg", "ok"}, {"retCode", 0}};
        return answer.dump();
    }();
    return text;
}

const std::string &firmListAnswer()
{
    static const std::string text = [] {
        Json rows = Json::array();
        for (int i = 0; i < kRows; ++i) {
            FirmData d;
            d.code = QString("acct%1").arg(i);
            d.shopId = i % 9;
            d.tradeId = 2;
            d.firmName = QStringLiteral("栎川商贸");
            d.token = FirmDataToken{QStringLiteral("refresh-token-value"), QStringLiteral("access-token-value")};
            d.attrIdList = {1, 2, 3};
            for (auto *b : {&d.modifyBill, &d.modifySalePrice, &d.viewCostPrice, &d.viewOtherBill, &d.setPassword, &d.deleteBill,
                            &d.receiptBill, &d.placeBill, &d.modifyTemplate, &d.modifyGoods, &d.modifyTp})
                *b = (i % 2) == 0;
            rows.push_back(d.toJson());
        }
        return rows.dump();
    }();
    return text;
}

void BM_ParseOwnerAnswer(benchmark::State &state)
{
    const std::string &text = ownerAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_DecodeOwnerAnswer(benchmark::State &state)
{
    const QByteArray bytes = QByteArray::fromStdString(ownerAnswer());
    for (auto _ : state) {
        auto json = decodeAnswerText(bytes);
        auto envelope = BaseEntity<OwnerEntity>::fromJson(*json);
        if (!envelope.ok() || !envelope->data || envelope->data->data->size() != kRows)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ParseFirmList(benchmark::State &state)
{
    const std::string &text = firmListAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
}

void BM_DecodeFirmList(benchmark::State &state)
{
    const QByteArray bytes = QByteArray::fromStdString(firmListAnswer());
    for (auto _ : state) {
        auto json = decodeAnswerText(bytes);
        auto list = JsonConvert::fromJsonAsT<QList<FirmData>>(*json);
        if (!list || list->size() != kRows)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(list);
    }
}

BENCHMARK(BM_ParseOwnerAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOwnerAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFirmList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFirmList)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0)
                m_time[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char *label, const std::string &decode, const std::string &parse) const
    {
        auto d = m_time.find(decode), p = m_time.find(parse);
        if (d == m_time.end() || p == m_time.end() || p->second <= 0)
            return;
        const double r = d->second / p->second;
        std::printf("%s: decode / parse = %.2f (target <= 2.00) %s\n", label, r, r <= 2.0 ? "ok" : "OVER TARGET");
    }

private:
    std::map<std::string, double> m_time;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("OwnerEntity, 5000 rows", "BM_DecodeOwnerAnswer", "BM_ParseOwnerAnswer");
    reporter.ratio("List<FirmData>, 5000 rows", "BM_DecodeFirmList", "BM_ParseFirmList");
    benchmark::Shutdown();
    return 0;
}
