/*
 * Gives a small set of words a fixed translation that takes precedence over the loaded tables. The
 * words sit in a hash of hashes, locale code first and source text second, built once on first use
 * and only read afterwards. tFix looks there with the current locale from LocaleShell and hands
 * every miss to tt, so a text without a fixed word still goes through the normal lookup.
 */
#include "util/translate_fix.h"

#include "util/translate.h"

namespace {
using Words = QHash<QString, QString>;

QHash<QString, Words> buildTable()
{
    QHash<QString, Words> t;
    // This reference points into t, and adding another language may move its contents. All zh_CN
    // words are therefore inserted before the next new key is created.
    Words &zhCN = t[QStringLiteral("zh_CN")];
    // Each word maps to itself, so under zh_CN tFix returns it directly and tt is not asked.
    for (const char *w : {"货号", "品名", "编号", "名称", "货品导入模板", "所属分类", "基本单位", "规格", "换算比",
                          "名称(必填)", "电话", "栎川进销存", "备注", "说明"})
        zhCN.insert(QString::fromUtf8(w), QString::fromUtf8(w));
    // Columns: zh_TW, en, es, pt, ja, id, vi, th; nullptr where the language fixes no word.
    struct Row
    {
        const char *source;
        const char *words[8];
    };
    static const Row rows[] = {
        {"货号", {"貨號", "Code", "Código", "Código", "商品番号", "Kode", "Mã", "รหัส"}},
        {"品名", {"品名", "Name", "Nombre", "Nome", "名前", nullptr, "Tên", nullptr}},
        {"编号", {"編號", "Code", "Código", "Código", "シリアルナンバー", "Kode", "Mã", "รหัส"}},
        {"名称", {"名稱", "Name", "Nombre", "Nome", "名前", "Nama", "Tên", "ชื่อ"}},
        {"货品导入模板",
         {"貨品導入模板", "Product import template", "Plantilla de importación de mercancías",
          "Modelo de importação de produto", "商品インポートテンプレート", "Template impor produk", "Mẫu nhập sản phẩm",
          "แบบฟอร์มนำเข้าสินค้า"}},
        {"所属分类", {"所屬分類", "Category", "Categoría", "Categoria", "カテゴリー", "Kategori", "Loại", "หมวดหมู่"}},
        {"基本单位",
         {"基本單位", "Basic unit", "Unidad básica", "Unidade básica", "基本単位", "Unit dasar", "Đơn vị cơ bản",
          "หน่วยพื้นฐาน"}},
        {"规格",
         {"規格", "Specs", "Especificación", "Especificações", "仕様", "Spesifikasi", "Thông số kỹ thuật",
          "ข้อมูลจำเพาะ"}},
        {"换算比",
         {"換算比", "Conversion ratio", "Tasa de conversión", "Taxa de conversão", "転換率", "Rasio konversi",
          "Tỷ lệ chuyển đổi", "อัตราการแปลง"}},
        {"名称(必填)",
         {"名稱(必填)", "Name (required)", "Nombre (requerido)", "Nome (obrigatório)", "お名前 (必須)",
          "Nama (wajib diisi)", "Tên (bắt buộc)", "ชื่อ (จำเป็น)"}},
        {"电话", {"電話", "Telephone", "Teléfono", "Telefone", "電話", "Telepon", "Điện thoại", "โทรศัพท์"}},
        {"栎川进销存",
         {"栎川進銷存", "ZANVO ERP", "ZANVO ERP", "ERP ZANVO", "栎川进销存", "ZANVO ERP", "ZANVO ERP", "ZANVO ERP"}},
        {"备注", {"備註", "Remarks", "Observaciones", "Observações", "述べる", "Perkataan", "Nhận xét", "หมายเหตุ"}},
        {"说明", {"說明", "Description", "Descripción", "Descrição", "説明", "Keterangan", "Sự miêu tả", "คำอธิบาย"}},
    };
    // The order must match the columns of rows, since one index picks both the code and the word.
    static const char *const codes[8] = {"zh_TW", "en", "es", "pt", "ja", "id", "vi", "th"};
    for (const Row &r : rows) {
        for (int i = 0; i < 8; ++i) {
            // Skipping nullptr leaves the word out, so tFix falls through to tt, as for "品名" in id
            // and th. Inserting it would store an empty string that counts as a hit and shows
            // nothing.
            if (r.words[i])
                t[QString::fromLatin1(codes[i])].insert(QString::fromUtf8(r.source), QString::fromUtf8(r.words[i]));
        }
    }
    // These four words are fixed for pt alone; in the other languages they go to tt.
    Words &pt = t[QStringLiteral("pt")];
    pt.insert(QStringLiteral("本部"), QStringLiteral("Empresa"));
    pt.insert(QStringLiteral("管理员"), QStringLiteral("Administrador"));
    pt.insert(QStringLiteral("数据未找到！"), QStringLiteral("Dados não encontrados!"));
    pt.insert(QStringLiteral("货品"), QStringLiteral("Produto"));
    return t;
}
} // namespace

const QHash<QString, QHash<QString, QString>> &fixTransTable()
{
    static const QHash<QString, Words> table = buildTable();
    return table;
}

QString tFix(const QString &text)
{
    const auto locale = LocaleShell::locale();
    if (!locale)
        return text;
    // The key is built here because AppLocale::key() always adds the underscore: "en" without
    // country must give "en", not "en_", to match the table. "zh" with "TW" gives "zh_TW", while
    // "pt" with "BR" gives "pt_BR", which has no fixed words and ends in tt.
    QString key = locale->languageCode;
    if (!locale->countryCode.isEmpty())
        key += QLatin1Char('_') + locale->countryCode;
    const auto &table = fixTransTable();
    auto words = table.constFind(key);
    if (words != table.constEnd()) {
        auto hit = words->constFind(text);
        if (hit != words->constEnd())
            return *hit;
    }
    return tt(text);
}
