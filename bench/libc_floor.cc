// The C library's floor: a static program that starts and ends, and does
// nothing else.
int main()
{
	return 0;
}
