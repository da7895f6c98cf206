#pragma once

// The main window's save-before-closing question, asked when the user quits.
class ZGCloseQuestion
{
public:
    virtual ~ZGCloseQuestion() = default;
    // True when the window may close now. When there are unsaved changes the window
    // begins its own question and answers false; it closes itself later if the user
    // drops or saves the changes.
    virtual bool windowShouldClose() = 0;
};
