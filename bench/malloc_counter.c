// A malloc counter to preload into any program (LD_PRELOAD): it counts every call of malloc,
// calloc, realloc and the aligned allocations, on every thread and on the main thread alone,
// and prints the totals when the program ends:
//
//   malloc-counter: all threads 59118, main thread 58900
//
// to standard error, or appended to the file named by MALLOC_COUNTER_FILE. It sees what the
// program's own counters cannot: the C library's, the drivers' and every other library's calls.
// The calls go on to the C library's own allocator. To find where calls come from,
// MALLOC_COUNTER_STACKS_AFTER=N prints the call stack of each main-thread call after the N-th
// to standard error (addresses; `addr2line -f -C -e PROGRAM OFFSET` names them).
#define _GNU_SOURCE
#include <execinfo.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static atomic_ullong all_calls;
static atomic_ullong main_calls;
static pid_t main_thread;
static unsigned long long stacks_after = ~0ULL;
static int in_stack;  // the stack printer's own calls (the unwinder loads itself) not traced

static void Count(void) {
  atomic_fetch_add_explicit(&all_calls, 1, memory_order_relaxed);
  // The process's first thread has the process's id as its thread id.
  if (main_thread == 0 || (pid_t)syscall(SYS_gettid) != main_thread) return;
  unsigned long long n = atomic_fetch_add_explicit(&main_calls, 1, memory_order_relaxed) + 1;
  if (n <= stacks_after || in_stack) return;
  in_stack = 1;
  void* frames[24];
  int depth = backtrace(frames, 24);
  char line[64];
  int len = snprintf(line, sizeof line, "malloc-counter: call %llu\n", n);
  if (len > 0 && write(2, line, (size_t)len) < 0) len = 0;
  backtrace_symbols_fd(frames, depth, 2);
  in_stack = 0;
}

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

__attribute__((constructor)) static void Begin(void) {
  const char* after = getenv("MALLOC_COUNTER_STACKS_AFTER");
  if (after && *after) stacks_after = strtoull(after, NULL, 10);
  main_thread = getpid();
}

__attribute__((destructor)) static void End(void) {
  char line[128];
  int n = snprintf(line, sizeof line, "malloc-counter: all threads %llu, main thread %llu\n",
                   (unsigned long long)atomic_load(&all_calls),
                   (unsigned long long)atomic_load(&main_calls));
  if (n <= 0) return;
  const char* file = getenv("MALLOC_COUNTER_FILE");
  int fd = file && *file ? open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : 2;
  if (fd < 0) return;
  ssize_t written = write(fd, line, (size_t)n);
  (void)written;
  if (fd != 2) close(fd);
}
