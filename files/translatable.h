#pragma once

// Marks a text that the window shows in the user's language. The window's
// translation tools collect every text so marked, under its context; in this
// code it stands for the English text itself, which kestrix-cli, the files
// and the history keep.
#define KESTRIX_TRANSLATABLE(context, text) text
