/*
 * Hidden widget that carries the expiry report of one print.
 */
#include "forms/TPrint_F.h"

namespace forms {

TPrint_F::TPrint_F(QWidget* owner) : QWidget(owner) {
    setObjectName("Print_F");
    setWindowTitle("Prnt");
    setVisible(false);
}

} // namespace forms
