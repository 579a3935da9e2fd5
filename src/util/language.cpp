#include "util/language.h"

#include "util/json.h"
#include "util/prefs.h"
#include "util/ui_seam.h"
#include "util/utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QLocale>

namespace {
const QString kLanguageListAsset = QStringLiteral("assets/json/language.json");
const QString kCurrLanguageKey = QStringLiteral("currLanguage");
const QString kModuleNameTransKey = QStringLiteral("moduleNameTrans");
constexpr int kToastMs = 4000;

LanguageItem builtInZhCN()
{
    return {QStringLiteral("zh_CN"), QStringLiteral("简体中文"), QStringLiteral("zh_CN"), QStringLiteral("cn")};
}

struct LanguageState
{
    QList<LanguageItem> lanList;
    LanguageItem currLan = builtInZhCN();
    std::unique_ptr<TranslationTable> dataTable;
    TransTable moduleCustomNameMap;
    std::unique_ptr<TransController> transController;
    LanguageHooks hooks;
    std::optional<SystemLocaleParts> systemLocaleForTest;
};

LanguageState &state()
{
    static LanguageState s;
    return s;
}

QString translationAsset(const QString &json)
{
    return QStringLiteral("assets/json/") + json + QStringLiteral(".json");
}

SystemLocaleParts systemLocale()
{
    if (state().systemLocaleForTest)
        return *state().systemLocaleForTest;
    const QLocale l = QLocale::system();
    SystemLocaleParts parts;
    parts.language = QLocale::languageToCode(l.language());
    if (l.script() != QLocale::AnyScript)
        parts.script = QLocale::scriptToCode(l.script());
    if (l.territory() != QLocale::AnyTerritory)
        parts.country = QLocale::territoryToCode(l.territory());
    return parts;
}

// Reads a flat JSON object of texts straight into a table: no intermediate document, and any
// value that is not a text (or any nesting) rejects the whole file.
class TableReader : public nlohmann::json_sax<Json>
{
public:
    explicit TableReader(TransTable &out) : m_out(out) {}

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t) override { return false; }
    bool number_unsigned(number_unsigned_t) override { return false; }
    bool number_float(number_float_t, const string_t &) override { return false; }
    bool binary(binary_t &) override { return false; }
    bool string(string_t &val) override
    {
        if (m_depth != 1 || !m_haveKey)
            return false;
        m_out.insert(m_key, QString::fromStdString(val));
        m_haveKey = false;
        return true;
    }
    bool start_object(std::size_t) override { return ++m_depth == 1; }
    bool key(string_t &val) override
    {
        m_key = QString::fromStdString(val);
        m_haveKey = true;
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        m_done = true;
        return true;
    }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

    bool done() const { return m_done; }

private:
    TransTable &m_out;
    QString m_key;
    int m_depth = 0;
    bool m_haveKey = false;
    bool m_done = false;
};

// The language list asset, or none when it is missing or malformed in any way.
std::optional<QList<LanguageItem>> decodeLanguageList(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array())
        return std::nullopt;
    QList<LanguageItem> list;
    for (const Json &e : doc) {
        if (!e.is_object())
            return std::nullopt;
        auto member = [&e](const char *key, bool &ok) {
            auto it = e.find(key);
            if (it == e.end() || it->is_null())
                return QString();
            if (!it->is_string()) {
                ok = false;
                return QString();
            }
            return QString::fromStdString(it->get<std::string>());
        };
        bool ok = true;
        LanguageItem item{member("code", ok), member("name", ok), member("json", ok), member("asset_flag", ok)};
        if (!ok)
            return std::nullopt;
        list.append(std::move(item));
    }
    return list;
}

void toast(const QString &message)
{
    if (uiSeam().toast)
        uiSeam().toast(message, kToastMs);
}
} // namespace

void TransController::changeLanguage(const QString &languageCode, const QString &countryCode)
{
    LocaleShell::setLocale(AppLocale{languageCode, countryCode});
    if (auto *app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::LanguageChange));
}

const QList<LanguageItem> &Language::lanList()
{
    return state().lanList;
}

const LanguageItem &Language::currLan()
{
    return state().currLan;
}

TranslationTable *Language::dataTable()
{
    return state().dataTable.get();
}

TransTable &Language::moduleCustomNameMap()
{
    return state().moduleCustomNameMap;
}

TransController *Language::transController()
{
    return state().transController.get();
}

LanguageHooks &Language::hooks()
{
    return state().hooks;
}

QString Language::trans(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const auto *data = dataTable();
    const auto table = data ? data->table(currLan().code) : nullptr;
    if (!table)
        return text;
    const QString *hit = table->find(text);
    return hit ? *hit : text;
}

QList<LanguageItem> Language::builtInList()
{
    return {
        builtInZhCN(),
        {QStringLiteral("zh_TW"), QStringLiteral("繁體中文"), QStringLiteral("zh_TW"), QStringLiteral("cn")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("en")},
        {QStringLiteral("es"), QStringLiteral("Español"), QStringLiteral("es"), QStringLiteral("es")},
        {QStringLiteral("pt"), QStringLiteral("Português"), QStringLiteral("pt"), QStringLiteral("pt")},
        {QStringLiteral("ja"), QStringLiteral("日本語"), QStringLiteral("ja"), QStringLiteral("ja")},
    };
}

std::optional<LanguageItem> Language::chooseForSystemLocale(const QList<LanguageItem> &list,
                                                            const SystemLocaleParts &locale)
{
    QString wanted;
    if (locale.language == QLatin1String("zh") && !locale.script.isEmpty())
        wanted = locale.script == QLatin1String("Hant") ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    else if (locale.country.isEmpty())
        wanted = locale.language;
    else
        wanted = locale.language + QLatin1Char('_') + locale.country;
    for (const auto &item : list) {
        if (item.code == wanted || item.code == locale.language)
            return item;
    }
    return std::nullopt;
}

std::optional<TransTable> Language::decodeTable(const QString &text)
{
    TransTable table;
    TableReader reader(table);
    const QByteArray bytes = text.toUtf8();
    const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true);
    if (!ok || !reader.done())
        return std::nullopt;
    return table;
}

QCoro::Task<void> Language::init()
{
    auto &s = state();
    auto tables = std::make_unique<TranslationTable>();

    s.lanList.clear();
    const auto listText = co_await Utils::loadBundleJsonString(kLanguageListAsset);
    std::optional<QList<LanguageItem>> list;
    if (listText)
        list = decodeLanguageList(listText.value());
    s.lanList = list ? *list : builtInList();

    const auto stored = Prefs::getInstance().getString(kCurrLanguageKey);
    std::optional<LanguageItem> chosen;
    if (stored) {
        for (const auto &item : s.lanList) {
            if (item.code == *stored) {
                chosen = item;
                break;
            }
        }
    } else {
        chosen = chooseForSystemLocale(s.lanList, systemLocale());
    }
    s.currLan = chosen ? *chosen : builtInZhCN();

    const LanguageItem curr = s.currLan;
    if (!curr.json.isEmpty()) {
        const QString asset = translationAsset(curr.json);
        const auto text = co_await Utils::loadBundleJsonString(asset);
        std::optional<TransTable> table;
        if (text)
            table = decodeTable(text.value());
        if (!table)
            qDebug().noquote() << asset + QStringLiteral("语言翻译文件加载失败");
        else if (!curr.code.isEmpty())
            tables->setTable(curr.code, std::make_shared<TransTable>(std::move(*table)));
    }

    s.dataTable = std::move(tables);
    s.transController = std::make_unique<TransController>();
}

QCoro::Task<void> Language::changeLan(std::optional<LanguageItem> lan)
{
    auto &s = state();
    const LanguageItem target = lan ? *lan : s.currLan;
    const QString code = target.code;
    // Start-up runs init first; should a switch come earlier, it starts from empty tables
    // rather than failing.
    if (!s.dataTable)
        s.dataTable = std::make_unique<TranslationTable>();
    if (!s.transController)
        s.transController = std::make_unique<TransController>();

    if (!s.dataTable->hasTable(code)) {
        toast(tt(QStringLiteral("正在加载语言...")));
        const auto text = co_await Utils::loadBundleJsonString(translationAsset(target.json));
        bool failed = !text;
        if (!failed && !code.isEmpty()) {
            auto table = decodeTable(text.value());
            if (table)
                s.dataTable->setTable(code, std::make_shared<TransTable>(std::move(*table)));
            else
                failed = true;
        }
        if (s.hooks.dismissAllToasts)
            s.hooks.dismissAllToasts();
        if (failed) {
            toast(ttArgs(QStringLiteral("%s语言翻译文件加载失败"), {target.json}));
            co_return;
        }
    }

    s.moduleCustomNameMap.clear();
    if (const auto custom = Prefs::getInstance().getObject(kModuleNameTransKey)) {
        for (const auto &[source, name] : custom->items()) {
            if (name.is_string())
                s.moduleCustomNameMap.insert(QString::fromStdString(source),
                                             QString::fromStdString(name.get<std::string>()));
        }
    }
    if (!s.moduleCustomNameMap.isEmpty()) {
        if (auto table = s.dataTable->table(code)) {
            for (const QString &source : s.moduleCustomNameMap.keys())
                table->insert(source, s.moduleCustomNameMap.value(source));
        }
    }

    LocaleShell::setTranslationSource(*s.dataTable);
    Prefs::getInstance().putString(kCurrLanguageKey, code);

    const QStringList parts = code.split(QLatin1Char('_'));
    const QString languageCode = parts.first();
    const QString countryCode = parts.size() == 1 ? QString() : parts.last();
    s.transController->changeLanguage(languageCode, countryCode);
    s.currLan = target;

    if (s.hooks.retranslateBillConfigs)
        s.hooks.retranslateBillConfigs();
    if (s.hooks.retranslateModules)
        s.hooks.retranslateModules();
    if (s.hooks.transFieldTitle)
        s.hooks.transFieldTitle();
}

void Language::setSystemLocaleForTest(std::optional<SystemLocaleParts> locale)
{
    state().systemLocaleForTest = std::move(locale);
}

void Language::resetForTest()
{
    state() = LanguageState{};
    LocaleShell::resetForTest();
}
