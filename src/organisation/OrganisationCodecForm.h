#pragma once

// What the backup and the restore window share: the codec with its status
// line and bar, and the rule that the window neither closes nor starts
// anything else while the codec works.

#include "organisation/clsHuffman.h"
#include "organisation/modOrganisation.h"

#include <QLabel>
#include <QProgressBar>

#include <functional>

namespace palvo {

class OrganisationCodecForm : public OrganisationForm {
    Q_OBJECT
public:
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    // `userInput`: whether the user's input runs while the codec reports
    // progress, or waits until it is done.
    explicit OrganisationCodecForm(bool userInput);

    // Makes ProgressBar1 and Label3; called where they stand among the
    // window's controls.
    void makeProgressControls();

    // Makes the codec and hides the bar and the status line.
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel) override;
    void Form_Unload() override;

    // True while the codec works.
    bool busy() const { return running_; }
    // Shows the bar and the status line and runs `work` as busy; then
    // empties the bar and closes the window, or, when `work` answers false
    // (nothing done), leaves it open as before. Errors reach the caller, the
    // window no longer busy.
    void runCodec(const std::function<bool()>& work);

    clsHuffman* Huffman = nullptr;

private:
    void Huffman_Progress(int Procent);

    bool userInput_;
    bool running_ = false;
};

} // namespace palvo
