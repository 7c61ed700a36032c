#pragma once

// After a large list is gone: empty arena blocks and the heap's free pages
// back to the system, so that the program's memory shrinks with its list.
void return_free_memory();

// Called on a worker thread that allocates much of what a list keeps (the
// texts of its lines) or large scratch memory: lets return_free_memory()
// give that thread's heap back too.
void mark_worker_heap();
