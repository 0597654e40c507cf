#pragma once

// Hands the heap's free pages back to the system. After a large search ends
// the allocator would otherwise keep them, and the process would stay as big
// as it was at the peak of the search.
void returnFreedMemory();
