// The house look of the front's touch buttons.
#pragma once

namespace vendaro {

class TDsFancyButton;

namespace estilo {

// Dialog buttons: maroon frame on a red face, white bold caption.
void botonDialogo(TDsFancyButton *b);
// On-screen keyboard keys: black face, silver frame 6 wide, corner radius 2.
void teclaTeclado(TDsFancyButton *b);

} // namespace estilo

} // namespace vendaro
