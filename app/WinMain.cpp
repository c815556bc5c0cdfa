/*
 * Initialises the application, creates the main form into Form1 and runs it; an exception on the
 * way is shown, and the result is 0 either way.
 */
#include "app/WinMain.h"

#include "app/Unit1.h"
#include "vcl/forms/TApplication.h"

using namespace vcl;

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        const Exception empty("");
        Application->ShowException(&empty);
    }
    return 0;
}
