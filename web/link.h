// The view in the page's address (link.cpp).
#pragma once

// Follows the link the page has now, and each it changes to.
void followAddress();
