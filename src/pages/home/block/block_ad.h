#pragma once

#include "entity/other/sys_ad_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QString>
#include <QUrl>

class QVBoxLayout;

// The service's advertisements, one entry each: its title, its text and its picture; a tap opens
// its address in the system browser.
class BlockAd : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockAd(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<SysAdData> &ads() const { return m_ads; }
    // The address an advertisement's "open_url" (host and path, no scheme) stands for.
    static QUrl openAddress(const QString &openUrl);
    // What a tap on the entry of ad does: its address in the system browser, or a toast when that
    // cannot be opened; nothing without an address.
    static void openAd(const SysAdData &ad);

private:
    void rebuild();

    QList<SysAdData> m_ads;
    QVBoxLayout *m_column = nullptr;
};
