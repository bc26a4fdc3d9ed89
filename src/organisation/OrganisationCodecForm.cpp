/*
 * Runs a long codec job inside a window and shows its progress. Form_Load hides the bar and label,
 * so makeProgressControls must have run before it. While runCodec works, each progress report lets
 * events through, which is why Form_QueryUnload has to refuse closing until the flag falls.
 */
#include "organisation/OrganisationCodecForm.h"

#include "platform/forms/Guard.h"

#include <QCoreApplication>

namespace palvo {

OrganisationCodecForm::OrganisationCodecForm(bool userInput)
    : userInput_(userInput)
{
}

void OrganisationCodecForm::makeProgressControls()
{
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
}

void OrganisationCodecForm::Form_Load()
{
    Move(0, 0);
    Huffman = new clsHuffman(this);
    connect(Huffman, &clsHuffman::Progress, this, [this](int p) { forms::guard(this, [&] { Huffman_Progress(p); }); });
    Label3->hide();
    ProgressBar1->hide();
}

void OrganisationCodecForm::Form_QueryUnload(bool& Cancel)
{
    if (running_)
        Cancel = true;
}

void OrganisationCodecForm::Form_Unload()
{
    delete Huffman;
    Huffman = nullptr;
}

void OrganisationCodecForm::runCodec(const std::function<bool()>& work)
{
    Label3->show();
    ProgressBar1->show();
    running_ = true;
    // Clears the flag when `work` throws; otherwise the window could never be closed again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    const bool finished = work();
    // Cleared before Unload, because Form_QueryUnload cancels closing while it is set.
    running_ = false;
    ProgressBar1->setValue(0);
    if (finished) {
        Unload();
        return;
    }
    Label3->hide();
    ProgressBar1->hide();
}

void OrganisationCodecForm::Huffman_Progress(int Procent)
{
    Label3->setText(QStringLiteral("Compressing Database"));
    ProgressBar1->setValue(Procent);
    if (ProgressBar1->value() == 100)
        Label3->setText(QStringLiteral("Saving Compressed File ..."));
    // Lets the bar and label repaint during the work; without user input, clicks and keys stay
    // queued.
    QCoreApplication::processEvents(userInput_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace palvo
