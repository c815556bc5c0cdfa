/*
 * Picks out the shown forms, keeping the host's order, so a position here skips the hidden ones.
 */
#include "atspi/BridgeHost.h"

#include "vcl/forms/TForm.h"

namespace atspi {

std::vector<const vcl::TForm*> ShownForms(const BridgeHost& host) {
    std::vector<const vcl::TForm*> shown;
    for (const vcl::TForm* form : host.Forms())
        if (form->IsShown())
            shown.push_back(form);
    return shown;
}

} // namespace atspi
