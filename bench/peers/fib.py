# Recursive function calls: fib(25) makes about 250,000 calls.
def fib(n):
    if n < 2:
        return n
    else:
        return fib(n - 1) + fib(n - 2)


print(fib(25))
