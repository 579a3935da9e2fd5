#pragma once

#include "entity/base/img_data.h"
#include "entity/other/firm_license_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <array>

class CheckBoxList;
class FieldCard;
class ItemEditor;
class SelectImage;

// The merchant data the online shop needs before it can take payments: the kind of business,
// the licence and ID photos, the account that receives the payments and a contact person.
// Closes with true once the data was sent.
class MallLicensePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallLicensePage";
    struct Args
    {
        // true: an empty form for a first submission; false: the data already submitted.
        bool newSubmission = true;
        // Read from a bool, or from a map with "newSubmission".
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit MallLicensePage(const Args &args);

    enum Picture
    {
        LicensePicture,
        OtherPicture,
        CardFront, // the portrait side
        CardBack,  // the national-emblem side
    };
    enum Text
    {
        BankCode,
        BankName,
        BranchName, // not shown: kept from the loaded record
        SimpleName,
        ServiceNumber,
        LinkName,
        LinkTel,
        LinkEmail,
    };

    // nullptr for BranchName, which has no row.
    ItemEditor *field(Text t) const { return m_fields[t]; }
    SelectImage *pictureSlot(Picture p) const { return m_slots[p]; }
    const ImgData &picture(Picture p) const { return m_pictures[p]; }
    CheckBoxList *kindList() const { return m_kindList; }
    const QList<FieldCard *> &cards() const { return m_cards; }
    // The kind of business: 0 company, 1 other.
    int kind() const { return m_kind; }
    // Approved data is shown, not edited.
    bool readOnly() const;
    // The submitted data has been asked for and, when there was any, shown.
    bool loaded() const { return m_loaded; }
    // A submission is on its way (its pictures stored, the record sent or replaced pictures deleted).
    bool sending() const { return m_sending; }

    // Checks, uploads and sends the form; false when it stopped before sending.
    QCoro::Task<bool> uploadLicenseInfo();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> confirmUpdate();
    QCoro::Task<bool> send();
    QWidget *buildCards();
    QWidget *buildFooter();

    Args m_args;
    FirmLicenseData m_record;
    int m_kind = 0;
    std::array<ImgData, 4> m_pictures;
    // The typed texts, kept apart from the fields so that a rebuild keeps them.
    std::array<QString, 8> m_texts;
    std::array<ItemEditor *, 8> m_fields{};
    std::array<SelectImage *, 4> m_slots{};
    CheckBoxList *m_kindList = nullptr;
    QPointer<QLabel> m_accountTitle;
    QList<FieldCard *> m_cards;
    bool m_sending = false;
    bool m_loaded = false;
};
