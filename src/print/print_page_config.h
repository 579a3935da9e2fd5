#pragma once

#include "model/print_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

class FSwitch;
class QLabel;
class SelectPrintPaper;
class SliderBarVert;

// "单据打印设置" of the phone print page: how this device prints receipts (command or graphic
// mode, the clarity and density of graphic printing), the paper and page setup of the template in
// use, and the print fonts. The mode, clarity and density are kept per device and written only by
// "保存", which hands back the paper type, as its index in PAGE_TYPES(); leaving otherwise hands
// back nothing. The paper and font panels change their shared values as they go.
class PrintPageConfig : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintPageConfig";
    struct Args
    {
        PrintPageType *pageType = nullptr; // one of PAGE_TYPES()
        // From a map with "pageType": the paper's index in PAGE_TYPES().
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kMinPixelRatio = 1;
    static constexpr int kMaxPixelRatio = 20;
    static constexpr int kMinThreshold = 52;
    static constexpr int kMaxThreshold = 250;

    explicit PrintPageConfig(const Args &args, QWidget *parent = nullptr);

    // The index of an entry of PAGE_TYPES(); -1 for anything else.
    static int pageTypeIndex(const PrintPageType *pageType);

    PrintPageType *currPageType() const { return m_currPageType; }
    int printMode() const { return m_printMode; }
    int pixelRatio() const { return m_pixelRatio; }
    int threshold() const { return m_threshold; }

    FSwitch *defaultSwitch() const { return m_defaultSwitch; }
    FSwitch *graphicSwitch() const { return m_graphicSwitch; }
    SliderBarVert *pixelRatioSlider() const { return m_pixelRatioSlider; }
    SliderBarVert *thresholdSlider() const { return m_thresholdSlider; }
    SelectPrintPaper *paperPanel() const { return m_paper; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QWidget *modeRow(const QString &title, const QString &description, bool graphic);
    void setMode(int mode);
    // Shows the mode: its switch on, its texts and the sliders in the primary colour.
    void showMode();

    PrintPageType *m_currPageType = nullptr;
    int m_printMode = 0;
    int m_pixelRatio = 10;
    int m_threshold = 128;

    FSwitch *m_defaultSwitch = nullptr;
    FSwitch *m_graphicSwitch = nullptr;
    QLabel *m_modeTitles[2] = {nullptr, nullptr};
    QLabel *m_modeTexts[2] = {nullptr, nullptr};
    QLabel *m_sliderTitles[2] = {nullptr, nullptr};
    SliderBarVert *m_pixelRatioSlider = nullptr;
    SliderBarVert *m_thresholdSlider = nullptr;
    SelectPrintPaper *m_paper = nullptr;
};
