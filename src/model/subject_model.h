#pragma once

#include "entity/base/shop_init_acnt_entity.h"
#include "entity/base/subject_account_entity.h"
#include "entity/base/subject_entity.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The glyph of the icon font, its colour and size that stand for a money subject.
struct SubjectIcon
{
    char32_t glyph = 0;
    QRgb color = 0;
    int size = 26;
    bool operator==(const SubjectIcon &) const = default;
};

// A saved subject: its code (from the answer) and the name sent; a bill's money line is made
// from it.
struct SavedSubject
{
    QString code;
    QString name;
    bool operator==(const SavedSubject &) const = default;
};

// Money subjects (settlement accounts "10", income "6003", expenses) and their accounts.
class SubjectModel
{
public:
    SubjectModel() = delete;

    static SubjectIcon icon(const QString &code);
    static QCoro::Task<QList<SubjectDataLs>> getSubjectList(QString parCode);
    // The account's opening balance per institution.
    static QCoro::Task<QList<ShopInitAcntData>> loadShopInitAccountList(QString code);

    struct AccountArgs
    {
        int page = 1;
        int pageSize = 40;
        QString searchStr;
        qint64 shopId = 0; // 0: every institution
    };
    static QCoro::Task<QList<SubjectAccountData>> loadAccountList(QString parCode, AccountArgs args);
    static QCoro::Task<QList<SubjectAccountData>> loadAccountList(QString parCode);
    // Deletes a subject ("delete" is a C++ keyword); a refusal is shown in a tips dialog.
    static QCoro::Task<bool> deleteSubject(QString code);
    static QCoro::Task<std::optional<SavedSubject>> postSubject(QString name, QString parCode,
                                                                std::optional<QList<ShopInitAcntData>> initTotals = std::nullopt,
                                                                std::optional<qint64> sortId = std::nullopt);
    static QCoro::Task<std::optional<SavedSubject>> putSubject(QString name, QString code,
                                                               QList<ShopInitAcntData> initTotals,
                                                               std::optional<qint64> sortId);
};
