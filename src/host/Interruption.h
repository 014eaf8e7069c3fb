#pragma once

// Ctrl-C, hang-up and termination requests do not kill the run at once: the prepare and the
// transfer stop at their next step, and the partial image is removed on the way out.
void InstallInterruptHandlers();
// The signal that asked the run to stop, or 0.
int InterruptSignal();
