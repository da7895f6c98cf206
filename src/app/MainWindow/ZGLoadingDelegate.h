#pragma once

// What the loading machinery asks of the main window around a load.
class ZGLoadingDelegate
{
public:
    virtual ~ZGLoadingDelegate() = default;
    // Before a load starts: playing stops.
    virtual void stopGIFAnimation() = 0;
    // After each frame was added to the project.
    virtual void updateUIAfterAddItem() = 0;
    // After a load ended (finished or cancelled) and the sheet is hidden.
    virtual void loadingDidFinish() = 0;
};
