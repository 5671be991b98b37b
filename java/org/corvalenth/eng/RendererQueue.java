package org.corvalenth.eng;

import java.util.ArrayDeque;
import java.util.Objects;

/**
 * Tasks handed to the renderer's thread, as a device's GL surface view queues
 * events: any thread posts; the renderer runs what was posted at the start of
 * its next frame, in posting order, before the frame's native work. A task
 * posted while the posted ones run (by one of them or by another thread)
 * waits for the frame after, so a task that posts itself cannot hold up a
 * frame. Once closed (the engine is gone) posted tasks are dropped: none may
 * call into a destroyed engine.
 */
final class RendererQueue {
    private final ArrayDeque<Runnable> posted = new ArrayDeque<>();
    private boolean closed;

    /** Any thread. Dropped after close(). */
    synchronized void post(Runnable task) {
        Objects.requireNonNull(task, "task");
        if (!closed) posted.add(task);
    }

    /**
     * The renderer's thread: runs the tasks posted so far. A task that throws is
     * reported to the thread's uncaught-exception handler and the rest still run.
     */
    void runPosted() {
        Runnable[] tasks;
        synchronized (this) {
            tasks = posted.toArray(new Runnable[0]);
            posted.clear();
        }
        for (Runnable task : tasks) {
            try {
                task.run();
            } catch (RuntimeException e) {
                Thread thread = Thread.currentThread();
                thread.getUncaughtExceptionHandler().uncaughtException(thread, e);
            }
        }
    }

    /** Drops what is posted and everything posted from now on. */
    synchronized void close() {
        closed = true;
        posted.clear();
    }
}
