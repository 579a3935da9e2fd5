#pragma once

#include <QString>
#include <Qt>

#include <memory>

class DataGridStateManager;
class DataFocusNode;

// One key event as the key manager sees it. modifiers is the keyboard's state when the key
// arrived (not only what the event carried), as the modifier tests read it.
struct DataKeyManagerEvent
{
    enum Kind
    {
        Press,
        Repeat,
        Release
    };
    DataFocusNode *focusNode = nullptr;
    Kind kind = Press;
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeVirtualKey = 0;

    bool isKeyUpEvent() const { return kind == Release; }
    bool isHorizontal() const { return key == Qt::Key_Left || key == Qt::Key_Right; }
    bool isVertical() const { return key == Qt::Key_Up || key == Qt::Key_Down; }
    bool isMoving() const { return isHorizontal() || isVertical(); }
    bool isShiftPressed() const { return modifiers & Qt::ShiftModifier; }
    bool isCtrlPressed() const { return modifiers & (Qt::ControlModifier | Qt::MetaModifier); }
    bool isAltPressed() const { return modifiers & Qt::AltModifier; }
    bool isCtrlC() const { return isCtrlPressed() && key == Qt::Key_C; }
    bool isCtrlV() const { return isCtrlPressed() && key == Qt::Key_V; }
    bool isCtrlA() const { return isCtrlPressed() && key == Qt::Key_A; }
    bool isPageUp() const { return key == Qt::Key_PageUp || (key == 0 && nativeVirtualKey == 0x21); }
    bool isPageDown() const { return key == Qt::Key_PageDown || (key == 0 && nativeVirtualKey == 0x22); }
    bool isCharacter() const;
    bool needsThrottle() const
    {
        return isMoving() || key == Qt::Key_Tab || key == Qt::Key_Backtab || isPageUp() || isPageDown();
    }
};

// The answer given for a key at the grid's focus node: an inline editor marks keys it keeps.
class DataGridKeyEventResult
{
public:
    // The key travels on to the next handler.
    bool skip()
    {
        m_skip = true;
        return false;
    }
    bool isSkip() const { return m_skip; }
    // true: handled, the key goes no further.
    bool consume()
    {
        if (m_skip) {
            m_skip = false;
            return false;
        }
        return true;
    }

private:
    bool m_skip = false;
};

// Turns keys into grid actions, after asking the owner. Moving keys are throttled to one per
// millisecond (leading edge); handling runs after the sender has returned.
class DataGridKeyManager
{
public:
    explicit DataGridKeyManager(DataGridStateManager &stateManager);
    ~DataGridKeyManager();

    void init();
    void dispose();
    DataGridKeyEventResult &eventResult() { return m_result; }
    // A key reached the grid's focus node: queued unless an editor marked it skipped.
    bool handleFocusKey(const DataKeyManagerEvent &event);
    // Puts a key on the manager's channel (editors pass their keys here).
    void addEvent(const DataKeyManagerEvent &event);

private:
    void handle(const DataKeyManagerEvent &event);
    void act(const DataKeyManagerEvent &event);
    void onEnter(const DataKeyManagerEvent &event);
    void onPageKey(const DataKeyManagerEvent &event, bool up);
    void onSpace();
    void onF3(const DataKeyManagerEvent &event);
    void onCharacter(const DataKeyManagerEvent &event);

    DataGridStateManager &m_g;
    DataGridKeyEventResult m_result;
    bool m_inited = false;
    bool m_disposed = false;
    int m_throttleTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
