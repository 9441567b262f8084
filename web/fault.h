// The page's one guarded way into its code (fault.cpp).
#pragma once

// From now on JavaScript calls the page's code through Module.callViewer, which goes on
// after a call that throws.
void guardCalls();
