#pragma once

// After a large list is gone (and block_arena::trim() on the windows'
// thread): the heap's free pages back to the system, so that the program's
// memory shrinks with its list. Safe on any thread.
void return_heap_memory();

// Called on a worker thread that allocates much of what a list keeps (the
// texts of its lines) or large scratch memory: lets return_heap_memory()
// give that thread's heap back too.
void mark_worker_heap();
