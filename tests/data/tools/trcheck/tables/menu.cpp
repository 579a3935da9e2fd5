// Sample source for the translation checker: tables whose texts are shown through a variable.
const char *kServerKey = "服务器键";
// trcheck: shown
static const Row rows[] = {
    {"货品", "GoodsForm", "hp.png"},
    {"全部"},
    {"分" "段", u"宽"_s},
    {"甲,乙"},
    // {"注释里的"},
};
// trcheck: shown lists
static const Type types[] = {
    {"保存,入库", "JH"},
};
// trcheck: end
const char *kAfter = "表外";
// trcheck: shown
QStringList open() { return {QStringLiteral("未结束")}; }
